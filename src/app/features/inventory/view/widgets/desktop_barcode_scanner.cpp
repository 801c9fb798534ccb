/*
 * Turns key input gathered by a KeyboardScannerListener into trimmed codes for one callback at a
 * time. listenSilently() stops the listener in the active_ slot, puts a new one there and wires
 * its codes to commit() and its Escape to the stop action. The stopped flag makes every later stop
 * or scan on an ended listener do nothing.
 */
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"

#include <QWidget>

#include "core/helpers/detached.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"

struct DesktopBarcodeScanner::Listener {
    OnScan onScan;
    std::function<void()> onEscape;
    QPointer<KeyboardScannerListener> keyboard;
    bool busy = false;
    bool stopped = false;

    void stop() {
        if (stopped) return;
        stopped = true;
        // Deletion is deferred because Escape reaches this from inside the keyboard listener's own
        // callback.
        if (keyboard) keyboard->deleteLater();
        keyboard = nullptr;
    }
};

DesktopBarcodeScanner::~DesktopBarcodeScanner() {
    if (active_) active_->stop();
}

bool DesktopBarcodeScanner::isListening() const { return active_ && !active_->stopped; }

DesktopBarcodeScanner::Stop DesktopBarcodeScanner::listenSilently(QWidget* page, OnScan onScan,
                                                                  std::function<void()> onEscape) {
    if (active_) active_->stop();
    auto listener = std::make_shared<Listener>();
    listener->onScan = std::move(onScan);
    listener->onEscape = std::move(onEscape);
    active_ = listener;
    // The callbacks and the returned action hold weak references, so none of them keeps an ended
    // listener alive.
    std::weak_ptr<Listener> weak = listener;
    Stop stop = [this, weak] {
        const std::shared_ptr<Listener> self = weak.lock();
        if (!self || self->stopped) return;
        self->stop();
        if (active_ == self) active_.reset();
    };
    listener->keyboard = new KeyboardScannerListener(
        page, clock_,
        [weak](const QString& code) {
            if (const std::shared_ptr<Listener> self = weak.lock()) detached(commit(self, code));
        },
        [weak, stop] {
            const std::shared_ptr<Listener> self = weak.lock();
            if (!self || self->stopped) return;
            std::function<void()> onEscape = self->onEscape;
            stop();
            if (onEscape) onEscape();
        });
    return stop;
}

QCoro::Task<> DesktopBarcodeScanner::commit(std::shared_ptr<Listener> listener, QString code) {
    if (listener->stopped) co_return;
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty() || listener->busy) co_return;
    listener->busy = true;
    // The destructor clears busy when the coroutine ends, also when onScan throws; otherwise all
    // later codes would be dropped.
    struct ClearBusy {
        Listener* l;
        ~ClearBusy() { l->busy = false; }
    } clear{listener.get()};
    OnScan onScan = listener->onScan;
    co_await onScan(trimmed);
}
