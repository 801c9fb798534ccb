#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>

#include "features/point_of_sale/view/widgets/scanner_widget/scanner_pane.h"

#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

class Clock;
class KeyboardScannerListener;
class PosOrdersBloc;
class PosScannerBloc;

struct ScannerOverlayOptions {
    // The clock of the key gaps and the repeat filter (required).
    Clock* clock = nullptr;
    // Closes the top route after Escape; by default the top modal, else the router's top page.
    std::function<void()> onDismiss{};
    // The quick actions under the pane (wide layouts only).
    ScannerPane::QuickActionsFactory quickActions{};
};

// The point of sale's keyboard-scanner view, shown in place of the catalog while the page shows
// the scanner. While it lives, codes typed by a keyboard-wedge scanner go to the scanner state
// holder (a repeat of the last code within 450 ms is held back), each outcome shows as a toast,
// and Escape sends `dismissed` and closes the top route. It lists the shown tab's lines
// (ScannerPane).
class ScannerOverlay : public QWidget {
public:
    static constexpr std::chrono::milliseconds kRepeatWindow{450};

    using Options = ScannerOverlayOptions;

    ScannerOverlay(PosOrdersBloc& orders, PosScannerBloc& scanner, bool narrow, Options options = {},
                   QWidget* parent = nullptr);
    ~ScannerOverlay() override;

    bool isNarrow() const { return narrow_; }
    ScannerPane* pane() const { return pane_; }
    // The toast now shown, if any.
    ToastOverlay* toast() const { return toast_; }

    // A code from the keyboard listener, as it delivers one.
    void onBarcodeScanned(const QString& raw);
    // Escape, as the listener reports it.
    void onEscapePressed();

private:
    bool isDuplicateScan(const QString& code);
    void scannerChanged();
    void showScannerSnack(const QString& text, bool isError);

    PosOrdersBloc& orders_;
    QPointer<PosScannerBloc> scanner_;
    bool narrow_;
    Options options_;
    Clock& clock_;
    ScannerPane* pane_;
    KeyboardScannerListener* listener_;
    QPointer<ToastOverlay> toast_;
    QString lastCode_;
    std::optional<std::chrono::milliseconds> lastCodeAt_;
};
