/*
 * Measures each event-loop pass from its first spent() call, and moves coroutines on to a later
 * pass through the application's event queue.
 */
#include "core/helpers/turn_budget.h"

#include <QCoreApplication>
#include <QMetaObject>

#include "core/helpers/clock.h"

TurnBudget::TurnBudget(Clock& clock, std::chrono::milliseconds budget)
    : clock_(clock), budget_(budget), passStart_(std::make_shared<std::optional<std::chrono::milliseconds>>()) {}

// The first call in a pass answers false, so one piece of work runs even on a zero budget; with 8
// ms and a start at 100, true comes from 108 on.
bool TurnBudget::spent() {
    const std::chrono::milliseconds now = clock_.elapsed();
    if (!*passStart_) {
        *passStart_ = now;
        // Posted now, so it runs on the next pass before anything that waits for that pass.
        std::weak_ptr<std::optional<std::chrono::milliseconds>> start = passStart_;
        // Held weakly, since the budget may be destroyed before this queued call runs.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [start] {
            if (const auto held = start.lock()) held->reset();
        }, Qt::QueuedConnection);
        return false;
    }
    return now - **passStart_ >= budget_;
}

void TurnBudget::NextPass::await_suspend(std::coroutine_handle<> handle) const {
    QMetaObject::invokeMethod(QCoreApplication::instance(), [handle] { handle.resume(); }, Qt::QueuedConnection);
}
