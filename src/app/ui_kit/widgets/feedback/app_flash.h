#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class Clock;
class ClockTimer;
class KitText;
class QVariantAnimation;
class QGraphicsOpacityEffect;

enum class AppFlashStatus { error, warning, success, info, neutral };
enum class AppFlashLayout { inlined, stacked };

// One flash card's content: accent bar, status icon, heading, optional message, close button.
class AppFlashMessage : public QWidget {
public:
    AppFlashMessage(AppFlashStatus status, const QString& title, const QString& message, std::function<void()> onClose,
                    AppFlashLayout layout = AppFlashLayout::inlined, QWidget* parent = nullptr);

    QColor accent() const;
    QString iconName() const;
    QColor background() const;
    KitText* titleText() const { return title_; }
    KitText* messageText() const { return message_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AppFlashStatus status_;
    KitText* title_;
    KitText* message_ = nullptr;
};

struct AppFlashItem {
    int id = 0;
    AppFlashStatus status = AppFlashStatus::info;
    QString title;
    QString message;
    AppFlashLayout layout = AppFlashLayout::inlined;
    std::chrono::milliseconds duration{4000};
};

// One live notice: grows in from its top, fades in and slides down; closes itself after its
// display time or by its close button, at most once, then reports that it has closed.
class FlashCard : public QWidget {
public:
    FlashCard(AppFlashItem item, std::function<void(int)> onDismissed, QWidget* parent = nullptr);
    ~FlashCard() override;

    int itemId() const { return item_.id; }
    void dismiss();
    // Leaves at once, without the closing animation and without reporting (its item was cleared).
    void discard();
    bool isDismissing() const { return dismissing_; }
    AppFlashMessage* message() const { return message_; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setProgress(double t);
    void place();
    AppFlashItem item_;
    std::function<void(int)> onDismissed_;
    AppFlashMessage* message_;
    QGraphicsOpacityEffect* opacity_;
    QVariantAnimation* animation_;
    std::unique_ptr<ClockTimer> timer_;
    double progress_ = 0;
    bool dismissing_ = false;
};

// The overlay that stacks the live cards at the top of the window: top right of a wide window
// (top left in Arabic), top centre of a narrow one, at most 460 wide.
class FlashStack : public QWidget {
public:
    explicit FlashStack(QWidget* host);
    void rebuild(const std::vector<AppFlashItem>& items);
    std::vector<FlashCard*> cards() const;
    void place();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<FlashCard>> cards_;
};

// The transient result message of a user action.
class AppFlash {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{4000};
    static constexpr std::chrono::milliseconds kAnimation{300};

    // Shows a card and returns at once; without `stack` the cards on screen go away at once.
    static void show(QWidget* context, AppFlashStatus status, const QString& title, const QString& message = {},
                     bool stack = false);
    static const std::vector<AppFlashItem>& items();
    static FlashStack* overlay();
    // The clock of the display timers (the system clock unless a test sets one).
    static void setClock(Clock* clock);
    static Clock& clock();
    // Removes every card at once (tests, sign-out).
    static void clear();

private:
    friend class FlashStack;
    static void onDismissed(int id);
};
