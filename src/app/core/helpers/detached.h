#pragma once

#include <QCoroTask>

// Lets a started task run on; an exception it throws is logged as an uncaught error.
void detached(QCoro::Task<> task);
