#pragma once

#include <QCoroTask>
#include <memory>

class NearPayServiceContract;

// Asks the card terminal to leave its payment screen. What it throws is dropped: the caller's own
// time limit reports a terminal that does not answer.
QCoro::Task<> dismissTerminal(std::shared_ptr<NearPayServiceContract> terminal);
