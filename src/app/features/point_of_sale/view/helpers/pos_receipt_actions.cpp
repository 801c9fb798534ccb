/*
 * Prints a receipt through the printer service and shows the outcome as a snack bar on the calling
 * screen, which may disappear while the print is running.
 */
#include "features/point_of_sale/view/helpers/pos_receipt_actions.h"

#include <QPointer>
#include <QWidget>

#include "core/state/scope.h"
#include "core/services/printing/print_message.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

QCoro::Task<> PosReceiptActions::printReceipt(QWidget* context, std::optional<PrintableDocument> receipt) {
    // A null context gives a null service, so the other overload ends at its first check without
    // showing anything.
    co_await printReceipt(context, context ? Scope::maybeOf<ThermalPrinterServiceContract>(context) : nullptr,
                          std::move(receipt));
}

QCoro::Task<> PosReceiptActions::printReceipt(QWidget* context, ThermalPrinterServiceContract* service,
                                              std::optional<PrintableDocument> receipt) {
    // The guarded pointer turns null when the widget is destroyed, which a raw pointer kept across
    // the co_await would not.
    QPointer<QWidget> screen(context);
    // A missing service, a service without a configuration and a missing receipt share one
    // message.
    if (!service || !service->config() || !receipt) {
        if (screen)
            showCustomSnackBarOverlay(screen, ctx::tr2(screen, QStringLiteral("Printer not configured"), QStringLiteral("الطابعة غير مهيأة")),
                                      true);
        co_return;
    }
    const PrintResult result = co_await service->printReceipt(std::move(*receipt));
    // With the screen gone there is nowhere to show the result, so it is dropped, failures
    // included.
    if (!screen) co_return;
    if (result.success) {
        const bool english = ctx::locale(screen) == QStringLiteral("en");
        showCustomSnackBarOverlay(screen, english ? QStringLiteral("Print Receipt") : QStringLiteral("طباعة إيصال"));
        co_return;
    }
    // The printer's own message is preferred, and the general text covers a failure that came
    // without one.
    const QString message = result.message ? printMessageText(*result.message, ctx::isAr(screen))
                                           : ctx::tr2(screen, QStringLiteral("Print failed"), QStringLiteral("فشلت الطباعة"));
    showCustomSnackBarOverlay(screen, message, true);
}
