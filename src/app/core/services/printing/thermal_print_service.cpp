/*
 * Takes a receipt from its data to a printer. printReceipt builds the document, asks the platform
 * service what it can do, then uses the saved printer, one picked now, or the system dialog, which
 * also takes over when a direct print fails. direct and tryPrintReceipt turn standard exceptions
 * into false, while printReceipt lets them through. The two static source functions are the shared
 * state, and configSource must be set before a receipt reaches the saved printer step.
 */
#include "core/services/printing/thermal_print_service.h"

#include <QPointer>
#include <QWidget>
#include <stdexcept>

#include "core/helpers/font_file.h"
#include "core/services/logging/dev_log.h"
#include "ui_kit/widgets/modals/printer_picker_dialog.h"
#include "core/services/printing/thermal_receipt_document.h"

namespace {

const DevChannelLog& printLog() {
    static const DevChannelLog log = DevLog::channel(QStringLiteral("print"));
    return log;
}

bool isShown(const QPointer<QWidget>& context) { return context && context->isVisible(); }

}  // namespace

void ThermalPrintService::ensureFonts() {
    static const bool loaded = [] {
        font_file::registerFace(QStringLiteral(":/fonts/Almarai_400Regular.ttf"), true);
        font_file::registerFace(QStringLiteral(":/fonts/Almarai_700Bold.ttf"), true);
        return true;
    }();
    (void)loaded;
}

std::shared_ptr<PrintPlatform> ThermalPrintService::platform() {
    // The source is asked on every call, so a replaced one counts from the next print; the Qt
    // platform is built once, on first use.
    if (platformSource) return platformSource();
    static const std::shared_ptr<PrintPlatform> qt = std::make_shared<QtPrintPlatform>();
    return qt;
}

QCoro::Task<QByteArray> ThermalPrintService::buildReceiptPdf(ThermalReceiptData data) {
    ensureFonts();
    co_return ThermalReceiptDocument(std::move(data)).toPdf();
}

QCoro::Task<bool> ThermalPrintService::canPrintPdfDocument() {
    // This local reference keeps the service alive while the coroutine is suspended.
    std::shared_ptr<PrintPlatform> service = platform();
    try {
        const PrintingInfo info = co_await service->info();
        co_return info.canPrint;
    } catch (const std::exception& e) {
        printLog()(QStringLiteral("print info failed"), QString::fromUtf8(e.what()));
        co_return false;  // a service that cannot answer cannot print
    }
}

QCoro::Task<bool> ThermalPrintService::direct(std::shared_ptr<PrintPlatform> service, PlatformPrinter printer,
                                              ThermalReceiptDocument document) {
    printLog()(QStringLiteral("direct → ") + printer.name);
    try {
        // Awaited inside the try: handing the task on without co_await would let its exception
        // escape the catch below.
        co_return co_await service->printDirect(std::move(printer), std::move(document));
    } catch (const std::exception& e) {
        printLog()(QStringLiteral("direct failed"), QString::fromUtf8(e.what()));
        co_return false;
    }
}

QCoro::Task<bool> ThermalPrintService::tryPrintReceipt(ThermalReceiptData data, QWidget* context, QString pickerTitle) {
    try {
        // A picker closed without a choice ends normally too, so true means that nothing was
        // thrown, not that paper came out.
        co_await printReceipt(std::move(data), context, std::move(pickerTitle));
    } catch (const std::exception&) {
        co_return false;
    }
    co_return true;
}

QCoro::Task<> ThermalPrintService::printReceipt(ThermalReceiptData data, QWidget* context, QString pickerTitle) {
    // Taken before the first co_await, because the widget may be destroyed while the coroutine
    // waits; the QPointer then reads null.
    QPointer<QWidget> screen = context;
    ensureFonts();
    const ThermalReceiptDocument document(std::move(data));
    std::shared_ptr<PrintPlatform> service = platform();
    const PrintingInfo info = co_await service->info();
    // This way out comes before configSource is looked at, so without direct printing it may stay
    // unset.
    if (!info.directPrint) {
        co_await service->printWithDialog(screen, document);
        co_return;
    }

    if (!configSource) throw std::logic_error("ThermalPrintService.configSource is not set");
    std::shared_ptr<PrinterConfigDatasource> source = configSource();
    if (const std::optional<PrinterConfig> saved = source->load()) {
        if (saved->enabled) {
            PlatformPrinter printer{.url = saved->url, .name = saved->name, .isDefault = false, .isAvailable = true};
            // service and document are passed as copies because the dialog still needs both when
            // direct answers false.
            if (!co_await direct(service, std::move(printer), document)) co_await service->printWithDialog(screen, document);
        } else {
            co_await service->printWithDialog(screen, document);
        }
        co_return;
    }

    if (!isShown(screen)) {
        co_await service->printWithDialog(screen, document);
        co_return;
    }
    std::optional<PlatformPrinter> picked;
    if (info.canListPrinters) {
        std::vector<PlatformPrinter> available;
        std::vector<PlatformPrinter> listed = co_await service->listPrinters();
        for (PlatformPrinter& printer : listed)
            if (printer.isAvailable) available.push_back(std::move(printer));
        // Asked again because the user may have left the screen while the printers were being
        // listed.
        if (available.empty() || !isShown(screen)) {
            co_await service->printWithDialog(screen, document);
            co_return;
        }
        picked = co_await showPrinterPickerDialog(screen, std::move(available), pickerTitle);
    } else {
        std::optional<QRect> bounds;
        // The widget's rectangle in window coordinates: one of 300 x 40 placed at (20, 60) gives
        // QRect(20, 60, 300, 40).
        if (screen && !screen->size().isEmpty())
            bounds = QRect(screen->mapTo(screen->window(), QPoint(0, 0)), screen->size());
        picked = co_await service->pickPrinter(screen, bounds, pickerTitle);
    }
    if (!picked) co_return;

    PrinterConfig chosen{picked->name, picked->url, QStringLiteral("system"), true};
    // Saved before printing, so the choice stays even when the direct print fails.
    co_await source->save(std::move(chosen));
    printLog()(QStringLiteral("default printer → ") + picked->name);
    if (!co_await direct(service, *picked, document)) co_await service->printWithDialog(screen, document);
}
