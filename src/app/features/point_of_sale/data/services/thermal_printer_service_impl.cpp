/*
 * Prints receipts and a test page through the print platform, with one printer configuration held
 * in memory. Loading, saving and clearing keep that copy in step with the datasource, and the
 * direct prints read only the copy. printReceipt adds the check for an enabled printer and passes
 * on to printDirect; testPrint uses printDirect as well and falls back to the dialog. Errors
 * thrown by the platform's print calls come back as a failed PrintResult, while errors from saving
 * or clearing the configuration reach the caller.
 */
#include "features/point_of_sale/data/services/thermal_printer_service_impl.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHostAddress>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <exception>

#include "core/helpers/clock.h"
#include "core/helpers/first_of.h"
#include "features/point_of_sale/data/services/document_canvas.h"
#include "features/point_of_sale/data/services/zatca_tlv_encoder.h"

namespace {

const QString kJobName = QStringLiteral("Receipt");

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace

// The configuration is loaded through configs_, as the parameter has been moved from by then. This
// relies on configs_ being declared before currentConfig_ in the class. The datasource must not be
// null, and the clock is kept by reference, so it must outlive this object.
ThermalPrinterServiceImpl::ThermalPrinterServiceImpl(std::shared_ptr<PrinterConfigDatasource> configs,
                                                     std::shared_ptr<PrintPlatform> platform, Clock& clock)
    : configs_(std::move(configs)), platform_(std::move(platform)), clock_(clock), currentConfig_(configs_->load()) {}

// The 10 s in the text repeats kPrintTimeout; the two have to be changed together.
QString ThermalPrinterServiceImpl::timedOutText() {
    return QStringLiteral("The printer did not answer in 10 s; the receipt may still print.");
}

QString ThermalPrinterServiceImpl::notAvailableText(const QString& name) {
    return QStringLiteral("Printer ") + name + QStringLiteral(" is not available");
}

void ThermalPrinterServiceImpl::loadConfig() { currentConfig_ = configs_->load(); }

QCoro::Task<> ThermalPrinterServiceImpl::saveConfig(PrinterConfig config) {
    // Stored first: if saving throws, the copy in memory keeps the earlier configuration and still
    // matches what was in use.
    co_await configs_->save(config);
    currentConfig_ = std::move(config);
}

QCoro::Task<> ThermalPrinterServiceImpl::clearConfig() {
    // Same order as in saveConfig, so a failed clear leaves the printer configured.
    co_await configs_->clear();
    currentConfig_.reset();
}

// A time-out or an error gives an empty list, which the caller cannot tell from a system without
// available printers.
QCoro::Task<std::vector<DiscoveredPrinter>> ThermalPrinterServiceImpl::listAvailablePrinters() {
    std::vector<DiscoveredPrinter> found;
    try {
        const std::optional<std::vector<PlatformPrinter>> printers =
            co_await FirstOf<std::vector<PlatformPrinter>>::race(platform_->listPrinters(), clock_, kListTimeout);
        if (!printers) co_return found;
        for (const PlatformPrinter& printer : *printers)
            if (printer.isAvailable)
                found.push_back(DiscoveredPrinter{.url = printer.url, .name = printer.name, .kind = QStringLiteral("system")});
    } catch (const std::exception&) {
        // Drops the entries added before the error, so the list is either whole or empty.
        found.clear();
    }
    co_return found;
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printReceipt(PrintableDocument receipt) {
    // A disabled printer is reported as not configured. printDirect does not look at this flag, so
    // the test page can still go to a disabled printer.
    if (!currentConfig_ || !currentConfig_->enabled) co_return PrintResult::notConfigured();
    co_return co_await printDirect(std::move(receipt));
}

// For a network printer the url must be a literal IP address: QHostAddress is null for a host
// name, which is refused before the platform is called.
QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printDirect(PrintableDocument document) {
    // A copy, because saveConfig or clearConfig may change the member while this coroutine waits;
    // the messages below then still name the printer the job was sent to.
    const std::optional<PrinterConfig> config = currentConfig_;
    if (!config) co_return PrintResult::notConfigured();
    // A typed address is handed to the system as the printer's address, and only as that.
    if (config->connectionType == QStringLiteral("network") && QHostAddress(config->url).isNull())
        co_return PrintResult{false, QStringLiteral("Printer address ") + config->url + QStringLiteral(" is not valid")};
    try {
        const PlatformPrinter printer{.url = config->url, .name = config->name, .isDefault = false, .isAvailable = true};
        // An error inside the platform call counts as no answer; it is caught by the race.
        const std::optional<DirectPrintOutcome> outcome = co_await FirstOf<DirectPrintOutcome>::race(
            platform_->printPages(printer, document.paint, kJobName), clock_, kPrintTimeout);
        // Must come before the switch, which reads the value of the outcome.
        if (!outcome) co_return PrintResult{false, timedOutText()};
        switch (*outcome) {
        case DirectPrintOutcome::printed: co_return PrintResult{true, std::nullopt};
        case DirectPrintOutcome::noSuchPrinter: co_return PrintResult{false, notAvailableText(config->name)};
        case DirectPrintOutcome::failed: break;
        }
        // A failure the platform reports without an exception carries no error text.
        co_return PrintResult{false, std::nullopt};
    } catch (const std::exception& error) {
        co_return PrintResult{false, errorText(error)};
    }
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::printViaDialog(PrintableDocument document) {
    try {
        // The parent is a QPointer, so a window destroyed in the meantime is passed as null and
        // not as a dangling pointer. No time limit runs here, since the dialog waits for a person.
        const bool printed = co_await platform_->printPagesWithDialog(dialogParent_.data(), document.paint, kJobName);
        co_return PrintResult{printed, std::nullopt};
    } catch (const std::exception& error) {
        co_return PrintResult{false, errorText(error)};
    }
}

// The returned routine owns its configuration and time stamp, so it may run after this call has
// ended. It changes neither of them, so it can paint the same page more than once, as testPrint
// may need.
PagePainter ThermalPrinterServiceImpl::testPage(PrinterConfig config, QString timeStamp) {
    return [config = std::move(config), timeStamp = std::move(timeStamp)](QPagedPaintDevice& device) {
        // Set before the painter opens, so that the first page already has this size. The device
        // margins are zero because the positions below include the margin themselves.
        device.setPageLayout(QPageLayout(QPageSize(QSizeF(kTestPageWidth, kTestPageHeight), QPageSize::Point),
                                         QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        QPainter painter(&device);
        // Positions in points, drawn in device units; fonts already follow the device's resolution.
        const double unit = device.logicalDpiY() / 72.0;
        const double width = (kTestPageWidth - 2 * kTestPageMargin) * unit;
        double y = kTestPageMargin * unit;
        auto line = [&](const QString& text, const QFont& font) {
            painter.setFont(font);
            // Measured for this device, so that the line step matches the text as it is drawn
            // there.
            const double height = QFontMetricsF(font, &device).height();
            painter.drawText(QRectF(kTestPageMargin * unit, y, width, height), Qt::AlignHCenter | Qt::AlignTop, text);
            y += height;
        };
        QFont base = painter.font();
        base.setPointSizeF(12);
        QFont title = base;
        title.setBold(true);
        title.setPointSizeF(20);
        QFont small = base;
        small.setPointSizeF(10);
        line(QStringLiteral("Test Print"), title);
        y += 12 * unit;
        line(QStringLiteral("Printer: ") + config.name, base);
        line(QStringLiteral("Connection: ") + config.connectionType, base);
        y += 12 * unit;
        line(timeStamp, small);
        y += 24 * unit;
        line(QStringLiteral("If you see this, printing works!"), base);
    };
}

QCoro::Task<PrintResult> ThermalPrinterServiceImpl::testPrint() {
    const std::optional<PrinterConfig> config = currentConfig_;
    if (!config) co_return PrintResult::notConfigured();
    try {
        // Taken once, so the direct print and the dialog print carry the same time.
        const QString stamp = ZatcaTlvEncoder::timeStampText(clock_.now().toLocalTime());
        PrintableDocument page = co_await renderDocument(testPage(*config, stamp), QStringLiteral("Test Print"));
        // Passed as a copy, since the page is still needed for the dialog if this fails.
        PrintResult direct = co_await printDirect(page);
        if (direct.success) co_return direct;
        // Reached after every kind of direct failure, a time-out included; the caller then gets
        // the dialog's result.
        co_return co_await printViaDialog(std::move(page));
    } catch (const std::exception& error) {
        co_return PrintResult{false, errorText(error)};
    }
}
