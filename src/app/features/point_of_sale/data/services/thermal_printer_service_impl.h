#pragma once

#include <QPointer>
#include <QWidget>
#include <chrono>
#include <memory>

#include "core/services/printing/print_platform.h"
#include "core/services/printing/printer_config_datasource.h"
#include "core/services/printing/thermal_printer_service_contract.h"

class Clock;

// Prints on the saved printer through the system's printing service. Listing waits at most 5 s
// and a direct print at most 10 s; neither is cancelled by the time-out, so a late job may
// still come out of the printer.
class ThermalPrinterServiceImpl final : public ThermalPrinterServiceContract {
public:
    static constexpr std::chrono::milliseconds kListTimeout{5000};
    static constexpr std::chrono::milliseconds kPrintTimeout{10000};
    static constexpr double kTestPageWidth = 226.77;   // 80 mm
    static constexpr double kTestPageHeight = 340.16;  // 120 mm
    static constexpr double kTestPageMargin = 14.17;   // 5 mm

    // Reads the saved configuration at once.
    ThermalPrinterServiceImpl(std::shared_ptr<PrinterConfigDatasource> configs, std::shared_ptr<PrintPlatform> platform,
                              Clock& clock);

    const std::optional<PrinterConfig>& config() const override { return currentConfig_; }

    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override;
    QCoro::Task<PrintResult> printReceipt(PrintableDocument receipt) override;
    QCoro::Task<PrintResult> printViaDialog(PrintableDocument document) override;
    QCoro::Task<PrintResult> testPrint() override;

    void loadConfig() override;
    QCoro::Task<> saveConfig(PrinterConfig config) override;
    QCoro::Task<> clearConfig() override;

    // The window the print dialog opens over; none gives a dialog without a parent.
    void setDialogParent(QWidget* parent) { dialogParent_ = parent; }

    // The test page's painting routine for a configuration and a time stamp.
    static PagePainter testPage(PrinterConfig config, QString timeStamp);

    static QString timedOutText();
    static QString notAvailableText(const QString& name);

private:
    QCoro::Task<PrintResult> printDirect(PrintableDocument document);

    std::shared_ptr<PrinterConfigDatasource> configs_;
    std::shared_ptr<PrintPlatform> platform_;
    Clock& clock_;
    std::optional<PrinterConfig> currentConfig_;
    QPointer<QWidget> dialogParent_;
};
