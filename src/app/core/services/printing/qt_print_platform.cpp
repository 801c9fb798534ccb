#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPointer>
#include <qcoro/qcorofuture.h>
#include <qcorosignal.h>

#include "core/helpers/work_pool.h"
#include "core/services/printing/pdf_file_printer.h"
#include "core/services/printing/print_platform.h"
#include "core/services/printing/thermal_receipt_document.h"

QCoro::Task<PrintingInfo> QtPrintPlatform::info() {
    co_return PrintingInfo{.canPrint = true, .directPrint = true, .canListPrinters = true};
}

QCoro::Task<std::vector<PlatformPrinter>> QtPrintPlatform::listPrinters() {
    // The system's printer list may wait on the spooler: read it off the UI thread.
    QFuture<std::vector<PlatformPrinter>> reading = work_pool::start([] {
        std::vector<PlatformPrinter> printers;
        const QString defaultName = QPrinterInfo::defaultPrinterName();
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters()) {
            PlatformPrinter printer;
            // The printer name serves as the address because printerInfo() finds a printer by that
            // name later.
            printer.url = info.printerName();
            // The description is the friendlier text but may be empty; the list then shows the
            // name.
            printer.name = info.description().isEmpty() ? info.printerName() : info.description();
            if (!info.makeAndModel().isEmpty()) printer.model = info.makeAndModel();
            if (!info.location().isEmpty()) printer.location = info.location();
            printer.isDefault = info.printerName() == defaultName;
            // Only the error state counts as unavailable; an idle or busy printer can still be
            // chosen.
            printer.isAvailable = info.state() != QPrinter::Error;
            printers.push_back(std::move(printer));
        }
        return printers;
    });
    co_return co_await reading;
}

QCoro::Task<std::optional<PlatformPrinter>> QtPrintPlatform::pickPrinter(QWidget*, std::optional<QRect>, QString) {
    co_return std::nullopt;  // the in-app picker serves
}

QCoro::Task<bool> QtPrintPlatform::printDirect(PlatformPrinter printer, ThermalReceiptDocument document) {
    if (const std::optional<QString> path = PdfFilePrinter::pathOf(printer.url)) {
        // Captures the document by value, since the painter runs on another thread.
        const PagePainter paint = [document](QPagedPaintDevice& device) { document.render(device); };
        QFuture<DirectPrintOutcome> job = work_pool::start([path = *path, paint] {
            return PdfFilePrinter::write(path, paint, QStringLiteral("Document"));
        });
        // co_await binds tighter than ==, so the job's outcome is what gets compared.
        co_return co_await job == DirectPrintOutcome::printed;
    }
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
    // A printer removed since it was chosen gives a null info; stopping here keeps the receipt
    // from going to some other printer.
    if (info.isNull()) co_return false;
    QPrinter target(info, QPrinter::HighResolution);
    target.setDocName(QStringLiteral("Document"));
    target.setFullPage(false);
    // Unlike the PDF branch, this renders in the coroutine itself, without the work pool.
    co_return document.render(target);
}

QCoro::Task<> QtPrintPlatform::printWithDialog(QWidget* parent, ThermalReceiptDocument document) {
    // Held by the coroutine's frame, so the printer outlives the dialog, which keeps only a plain
    // pointer to it.
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(QStringLiteral("Document"));
    // The parent window may be destroyed during the wait and take the dialog with it; QPointer
    // then turns null and the deleteLater() below is skipped.
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), parent);
    dialog->open();
    // The signal comes for both accepting and cancelling, and its argument tells them apart.
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) dialog->deleteLater();
    if (result == QDialog::Accepted) document.render(*printer);  // the receipt, whatever paper was chosen
}

QCoro::Task<DirectPrintOutcome> QtPrintPlatform::printPages(PlatformPrinter printer, PagePainter paint,
                                                            QString jobName) {
    // QPainter on a QPrinter is allowed off the UI thread; the spooler may be slow to answer.
    QFuture<DirectPrintOutcome> job = work_pool::start([printer, paint = std::move(paint), jobName] {
        if (const std::optional<QString> path = PdfFilePrinter::pathOf(printer.url))
            return PdfFilePrinter::write(*path, paint, jobName);
        const QPrinterInfo info = QPrinterInfo::printerInfo(printer.url);
        if (info.isNull()) return DirectPrintOutcome::noSuchPrinter;
        QPrinter target(info, QPrinter::HighResolution);
        target.setDocName(jobName);
        target.setFullPage(false);
        paint(target);
        // Read after painting, when the printer's state can show a job that broke off.
        return target.printerState() == QPrinter::Error || target.printerState() == QPrinter::Aborted
                   ? DirectPrintOutcome::failed
                   : DirectPrintOutcome::printed;
    });
    co_return co_await job;
}

QCoro::Task<bool> QtPrintPlatform::printPagesWithDialog(QWidget* parent, PagePainter paint, QString jobName) {
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    printer->setDocName(jobName);
    QPointer<QPrintDialog> dialog = new QPrintDialog(printer.get(), parent);
    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog) dialog->deleteLater();
    // Cancelling is reported as false before anything is painted.
    if (result != QDialog::Accepted) co_return false;
    paint(*printer);
    // Means that the user accepted and the pages were painted; the printer's state is not
    // consulted here.
    co_return true;
}
