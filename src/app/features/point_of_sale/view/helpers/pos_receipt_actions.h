#pragma once

#include <QCoroTask>
#include <optional>

#include "core/services/printing/printable_document.h"

class QWidget;
class ThermalPrinterServiceContract;

// The POS screens' one call to print a receipt and tell the cashier how it went.
struct PosReceiptActions {
    // Uses the printer service provided in the screen's scope; completes once the toast is shown.
    static QCoro::Task<> printReceipt(QWidget* context, std::optional<PrintableDocument> receipt);
    static QCoro::Task<> printReceipt(QWidget* context, ThermalPrinterServiceContract* service,
                                      std::optional<PrintableDocument> receipt);
};
