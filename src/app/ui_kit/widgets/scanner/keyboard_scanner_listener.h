#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class Clock;
class QKeyEvent;
class QWidget;

// A barcode scanner that types as a keyboard: while its owner is shown in the active window,
// every key-down of the application passes here. Printable characters are collected (digits of
// any script as ASCII digits); a character more than 120 ms after the previous one drops what
// was collected first; Return or Enter delivers the collection as one code. Keys meant for a
// focused text input are never collected, and codes over 128 characters are dropped. Escape is
// taken from the rest of the application and reported. Other keys go on as usual.
class KeyboardScannerListener : public QObject {
public:
    static constexpr std::chrono::milliseconds kMaxGap{120};
    static constexpr int kMaxCodeLength = 128;

    KeyboardScannerListener(QWidget* owner, Clock& clock, std::function<void(const QString&)> onCode,
                            std::function<void()> onEscape);
    ~KeyboardScannerListener() override;

    // The focused widget edits text: keys go to it and are never collected.
    static bool isTextInput(const QWidget* widget);
    // A character as collected: digits of other scripts become ASCII digits.
    static QChar asciiDigit(QChar c);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool listening() const;
    bool isFirstDelivery(QObject* watched) const;
    void keyDown(const QKeyEvent& key);

    QPointer<QWidget> owner_;
    Clock& clock_;
    std::function<void(const QString&)> onCode_;
    std::function<void()> onEscape_;
    QString collected_;
    bool overflow_ = false;
    std::optional<std::chrono::milliseconds> lastKeyAt_;
};
