#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <qcorosignal.h>

#include "core/services/printing/print_platform.h"
#include "core/services/printing/thermal_receipt_document.h"

QCoro::Task<PrintingInfo> QtPrintPlatform::info() {
    co_return PrintingInfo{.canPrint = true, .directPrint = true, .canListPrinters = true};
}

QCoro::Task<std::vector<PlatformPrinter>> QtPrintPlatform::listPrinters() {
    std::vector<PlatformPrinter> printers;
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
        PlatformPrinter printer;
        printer.url = info.printerName();
        printer.name = info.description().isEmpty() ? info.printerName() : info.description();
        if (!info.makeAndModel().isEmpty()) printer.model = info.makeAndModel();
        if (!info.location().isEmpty()) printer.location = info.location();
        printer.isDefault = info.printerName() == defaultName;
        printer.isAvailable = info.state() != QPrinter::Error;
        printers.push_back(std::move(printer));
    }
    co_return printers;
}

QCoro::Task<std::optional<PlatformPrinter>> QtPrintPlatform::pickPrinter(QWidget*, std::optional<QRect>, QString) {
    co_return std::nullopt;  // the in-app picker serves
}

QCoro::Task<bool> QtPrintPlatform::printDirect(PlatformPrinter printer, ThermalReceiptDocument document) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
    if (info.isNull()) co_return false;
    QPrinter target(info, QPrinter::HighResolution);
    target.setDocName(QStringLiteral("Document"));
    target.setFullPage(false);
    co_return document.render(target);
}

QCoro::Task<> QtPrintPlatform::printWithDialog(QWidget* parent, ThermalReceiptDocument document) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Document"));
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), parent);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) dialog->deleteLater();
    if (result == QDialog::Accepted) document.render(*printer);  // the receipt, whatever paper was chosen
}
