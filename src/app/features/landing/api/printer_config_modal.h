#pragma once

#include <QCoroTask>

class QWidget;

// The receipt-printer settings, opened over the current screen; completes when closed.
class PrinterConfigModal {
public:
    static QCoro::Task<> show(QWidget* context);
};
