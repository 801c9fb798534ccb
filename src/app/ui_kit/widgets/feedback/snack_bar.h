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
// Without an icon the message takes the whole row. It does not persist: it closes itself after
// its display time (on the flash messages' clock). A messenger shows one at a time; later ones
// wait their turn.
class SnackBar : public QWidget {
public:
    static constexpr std::chrono::milliseconds kDisplayTime{4000};

    // Shows the bar in the host now, or after the ones before it.
    static SnackBar* show(QWidget* host, const QString& iconName, const QString& message, bool isError,
                          std::chrono::milliseconds displayTime = kDisplayTime);
    ~SnackBar() override;

    bool isError() const { return isError_; }
    QColor background() const;
    QColor contentColor() const;
    KitText* messageText() const { return message_; }
    bool isPresented() const { return presented_; }
    // The snack bars of a messenger, oldest first: the one shown, then those waiting.
    static std::vector<SnackBar*> shownIn(const QWidget* host);
    // Closes this bar and shows the next one waiting.
    void close();
    // Removes every bar of the messenger, shown or waiting.
    static void clear(const QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnackBar(QWidget* host, const QString& iconName, const QString& message, bool isError,
             std::chrono::milliseconds displayTime);
    void present();
    void place();
    bool isError_;
    std::chrono::milliseconds displayTime_;
    KitText* message_;
    std::unique_ptr<ClockTimer> timer_;
    bool presented_ = false;
    bool closed_ = false;
};
