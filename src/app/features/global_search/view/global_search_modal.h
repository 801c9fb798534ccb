#pragma once

#include <QCoroTask>

class QWidget;

// The command palette, opened over the current screen; completes when it closes.
class GlobalSearchModal {
public:
    static QCoro::Task<> show(QWidget* context);
    // Whether a palette is open (one at a time).
    static bool isOpen();
};
