#pragma once

#include <QWidget>
#include <chrono>
#include <memory>
#include <vector>

class ClockTimer;
class KitText;

// A message bar along the bottom of the window, in its messenger (the window's overlay host).
// For an error: the error colour at 0.8 with on-error content; otherwise the inverse surface
// (on-surface when the scheme has none) with on-primary content. A row of the icon (one part of
// the width) and the message (nine parts, small title style, from the start edge, wrapping).
// It does not persist: it closes itself after its display time (on the flash messages' clock).
class SnackBar : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{4000};

    SnackBar(QWidget* host, const QString& iconName, const QString& message, bool isError,
             std::chrono::milliseconds displayTime = kDisplayTime);
    ~SnackBar() override;

    bool isError() const { return isError_; }
    QColor background() const;
    QColor contentColor() const;
    KitText* messageText() const { return message_; }
    // The snack bars shown in a messenger, oldest first.
    static std::vector<SnackBar*> shownIn(const QWidget* host);
    void close();

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();
    bool isError_;
    KitText* message_;
    std::unique_ptr<ClockTimer> timer_;
};
