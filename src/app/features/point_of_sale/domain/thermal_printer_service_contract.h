#pragma once

#include <QCoroTask>
#include <optional>

#include "core/services/printing/printer_config.h"

// The POS printer service: the saved receipt printer, kept as its current configuration.
class ThermalPrinterServiceContract {
public:
    virtual ~ThermalPrinterServiceContract() = default;
    // Re-reads the saved configuration (none when no printer name or address is stored).
    virtual void loadConfig() = 0;
    virtual QCoro::Task<> saveConfig(PrinterConfig config) = 0;
    virtual QCoro::Task<> clearConfig() = 0;
    virtual const std::optional<PrinterConfig>& config() const = 0;
};
