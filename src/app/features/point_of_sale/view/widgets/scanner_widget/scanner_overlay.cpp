/*
 * Joins a keyboard listener to the scanner state holder. Codes that are neither blank nor quick
 * repeats go to the holder as events, and its state changes come back through scannerChanged as
 * toasts. Scanner and toast are held weakly and checked before use, as either may go before this
 * widget.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"

#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "ui_kit/widgets/scanner/keyboard_scanner_listener.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"
#include "ui_kit/widgets/modals/modal_host.h"

// Members are initialised in the order of their declaration, and clock_ reads options_.clock, so
// options_ must stay declared before it.
ScannerOverlay::ScannerOverlay(PosOrdersBloc& orders, PosScannerBloc& scanner, bool narrow, Options options,
                               QWidget* parent)
    : QWidget(parent),
      orders_(orders),
      scanner_(&scanner),
      narrow_(narrow),
      options_(std::move(options)),
      clock_(Clock::required(options_.clock, "ScannerOverlay")) {
    setObjectName(QStringLiteral("scannerOverlay"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(narrow ? 8 : 16, narrow ? 8 : 16, narrow ? 8 : 16, narrow ? 8 : 16);
    pane_ = new ScannerPane(orders_, narrow_, options_.quickActions, this);
    column->addWidget(pane_);
    listener_ = new KeyboardScannerListener(
        this, clock_, [this](const QString& code) { onBarcodeScanned(code); }, [this] { onEscapePressed(); });
    connect(&scanner, &BlocBase::stateChanged, this, [this] { scannerChanged(); });
}

ScannerOverlay::~ScannerOverlay() {
    // The listener stops before anything it reports to goes.
    delete listener_;
    if (toast_) toast_->dismiss();
}

bool ScannerOverlay::isDuplicateScan(const QString& code) {
    const std::chrono::milliseconds now = clock_.elapsed();
    // The window runs from the last arrival, held back or not: the same code at 0, 400 and 800 ms
    // passes once, as each gap is within 450. Another code in between ends the repeat, so A, B, A
    // all pass.
    const bool repeat = lastCodeAt_ && code == lastCode_ && now - *lastCodeAt_ <= kRepeatWindow;
    lastCode_ = code;
    lastCodeAt_ = now;
    return repeat;
}

void ScannerOverlay::onBarcodeScanned(const QString& raw) {
    const QString code = raw.trimmed();
    // Blank input is dropped before the repeat check, so it cannot replace the remembered code.
    if (code.isEmpty() || isDuplicateScan(code)) return;
    if (scanner_) scanner_->add(PosScannerBarcodeReceived{code});
}

void ScannerOverlay::onEscapePressed() {
    // The state holder is told first, whichever way of closing follows. A given onDismiss replaces
    // the default, and the router is asked only if no modal was popped.
    if (scanner_) scanner_->add(PosScannerDismissed{});
    if (options_.onDismiss) {
        options_.onDismiss();
        return;
    }
    if (ModalHost* host = ModalHost::maybeOf(this); host && host->pop()) return;
    if (AppRouter* router = AppRouter::maybeOf(this)) router->maybePop();
}

void ScannerOverlay::scannerChanged() {
    if (!scanner_) return;
    const bool english = !ctx::isAr(this);
    // States without a branch here show nothing and leave the present toast alone.
    std::visit(
        [&](const auto& state) {
            using S = std::decay_t<decltype(state)>;
            if constexpr (std::is_same_v<S, PosScannerFound>) {
                const QString name = PosCatalogBloc::displayName(state.item.name, ctx::locale(this));
                showScannerSnack(english ? QStringLiteral("The item ") + name + QStringLiteral(" has been added successfully")
                                         : QStringLiteral("تمت إضافة العنصر ") + name + QStringLiteral(" بنجاح"),
                                 false);
            } else if constexpr (std::is_same_v<S, PosScannerNotFound>) {
                showScannerSnack(english ? state.barcode + QStringLiteral(" was not found")
                                         : QStringLiteral("لم يتم العثور على ") + state.barcode,
                                 true);
            } else if constexpr (std::is_same_v<S, PosScannerError>) {
                // A failure's text stands alone: it is no barcode.
                showScannerSnack(english || state.messageAr.isEmpty() ? state.message : state.messageAr, true);
            }
        },
        scanner_->state());
}

void ScannerOverlay::showScannerSnack(const QString& text, bool isError) {
    // Clearing the stack and dismissing the previous toast first leaves the newest outcome showing
    // alone after quick scans.
    ctx::clearSnackBarStack(this);
    if (toast_) toast_->dismiss();
    toast_ = showCustomSnackBarOverlay(this, text, isError);
}
