#pragma once

#include <QCoroTask>
#include <memory>

class Clock;
class QWidget;
class ThermalPrinterServiceContract;

// Opens the receipt-printer settings over the current screen and completes when they close
// (the modal's own show()). Nothing opens without the printer service and the run's clock.
QCoro::Task<> showPrinterConfigModal(QWidget* context, std::shared_ptr<ThermalPrinterServiceContract> service,
                                     std::shared_ptr<Clock> clock);
