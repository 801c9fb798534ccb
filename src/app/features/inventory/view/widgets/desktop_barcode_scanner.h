#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Clock;
class KeyboardScannerListener;
class QWidget;

// The hardware scanner service of a handheld; none is registered on the desktop.
class SunmiScannerService {
public:
    virtual ~SunmiScannerService() = default;
};

// Listening to a barcode scanner that types as a keyboard, for the inventory pages: one listener
// in the whole application at a time (starting one stops the one before). The listener is owned
// by the page given and counts keys only while that page is shown in the active window and no
// text input has the focus; what it gathers is never logged.
class DesktopBarcodeScanner {
public:
    using OnScan = std::function<QCoro::Task<>(QString code)>;
    using Stop = std::function<void()>;

    explicit DesktopBarcodeScanner(Clock& clock) : clock_(clock) {}
    ~DesktopBarcodeScanner();
    DesktopBarcodeScanner(const DesktopBarcodeScanner&) = delete;
    DesktopBarcodeScanner& operator=(const DesktopBarcodeScanner&) = delete;

    // Starts listening on `page` and returns the stop action (only its first run counts). A code
    // is trimmed; a blank one, or one that arrives while the previous is handled, is dropped.
    // Escape stops listening as the stop action does, then runs `onEscape`.
    Stop listenSilently(QWidget* page, OnScan onScan, std::function<void()> onEscape = {});
    bool isListening() const;

private:
    struct Listener;
    static QCoro::Task<> commit(std::shared_ptr<Listener> listener, QString code);

    Clock& clock_;
    std::shared_ptr<Listener> active_;  // the shared slot
};
