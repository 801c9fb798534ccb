#pragma once

#include <QScrollArea>
#include <functional>

class KitText;

// The empty, error or no-result state of a list or pane: an animation, a message and, with a
// retry action, a "Re-try" link; centred in the pane, scrolling when taller.
class AppFeedbackState : public QScrollArea {
public:
    struct Options {
        bool isError = false;
        std::function<void()> onRetry;
        double animationHeight = 80;
        bool playOnce = false;  // else the animation loops
    };
    AppFeedbackState(const QString& message, const QString& animation, Options options, QWidget* parent = nullptr);
    AppFeedbackState(const QString& message, const QString& animation, QWidget* parent = nullptr)
        : AppFeedbackState(message, animation, Options{}, parent) {}

    QColor stateColor() const;
    KitText* messageText() const { return message_; }
    QWidget* retryLink() const { return retry_; }
    QWidget* content() const { return content_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    Options options_;
    QWidget* content_;
    KitText* message_;
    QWidget* retry_ = nullptr;
};
