#pragma once

#include <QCoroTask>
#include <memory>

class QWidget;
class ThermalPrinterServiceContract;

// The receipt-printer settings, opened over the current screen; completes when closed. Nothing
// opens without the printer service.
class PrinterConfigModal {
public:
    static QCoro::Task<> show(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service);
};
