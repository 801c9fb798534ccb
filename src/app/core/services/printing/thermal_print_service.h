#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <functional>
#include <memory>

#include "core/services/printing/print_platform.h"
#include "core/services/printing/printer_config_datasource.h"
#include "core/services/printing/thermal_receipt_data.h"

class QWidget;

// Prints order receipts on the system's receipt printers: straight to the saved printer when
// one is saved and enabled, else after the user picked one (which is then saved), else
// through the system print dialog.
class ThermalPrintService {
public:
    // The saved printer choice; set once by the registry's init.
    static inline std::function<std::shared_ptr<PrinterConfigDatasource>()> configSource;
    // The platform's printing service; the Qt one unless set (tests set a fake).
    static inline std::function<std::shared_ptr<PrintPlatform>()> platformSource;

    // Completes when the print was handed over, the picker was closed, or the dialog closed.
    // Errors of building or of the printing service reach the caller.
    static QCoro::Task<> printReceipt(ThermalReceiptData data, QWidget* context, QString pickerTitle);
    // As printReceipt, answering false instead of raising when printing failed (for views,
    // which catch nothing).
    static QCoro::Task<bool> tryPrintReceipt(ThermalReceiptData data, QWidget* context, QString pickerTitle);
    static QCoro::Task<QByteArray> buildReceiptPdf(ThermalReceiptData data);
    // False also when the printing service cannot answer.
    static QCoro::Task<bool> canPrintPdfDocument();

    // Loads the two Almarai faces once per run.
    static void ensureFonts();

private:
    static std::shared_ptr<PrintPlatform> platform();
    static QCoro::Task<bool> direct(std::shared_ptr<PrintPlatform> platform, PlatformPrinter printer,
                                    ThermalReceiptDocument document);
};
