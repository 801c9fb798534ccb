#pragma once

#include <QCoroTask>
#include <optional>
#include <vector>

#include "core/services/printing/discovered_printer.h"
#include "core/services/printing/print_result.h"
#include "core/services/printing/printable_document.h"
#include "core/services/printing/printer_config.h"

// The POS receipt printer: the saved printer, kept as its current configuration, the system's
// printers and prints on them. The printing operations never throw; their failures come back
// as a PrintResult.
class ThermalPrinterServiceContract {
public:
    virtual ~ThermalPrinterServiceContract() = default;

    virtual QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() = 0;
    virtual QCoro::Task<PrintResult> printReceipt(PrintableDocument receipt) = 0;
    virtual QCoro::Task<PrintResult> printViaDialog(PrintableDocument document) = 0;
    virtual QCoro::Task<PrintResult> testPrint() = 0;

    // Re-reads the saved configuration (none when no printer name or address is stored).
    virtual void loadConfig() = 0;
    // Errors of the preferences store reach the caller.
    virtual QCoro::Task<> saveConfig(PrinterConfig config) = 0;
    virtual QCoro::Task<> clearConfig() = 0;
    virtual const std::optional<PrinterConfig>& config() const = 0;
};
