#pragma once

#include <QCoroTask>
#include <QTimer>
#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"

// The first of a task and a time-out on a clock. The task is not cancelled by the time-out: it
// runs on and its late answer is dropped. The waiting coroutine resumes on a later loop pass.
template <class T>
class FirstOf {
public:
    // The task's answer, or nothing when the limit passed first.
    static QCoro::Task<std::optional<T>> race(QCoro::Task<T> task, Clock& clock, std::chrono::milliseconds limit) {
        auto state = std::make_shared<State>();
        std::unique_ptr<ClockTimer> timer = clock.singleShot(limit, [state] { state->finish(std::nullopt); });
        detached(run(std::move(task), state));
        // Named first: GCC 12 destroys a braced temporary in a co_await twice, which released the
        // state while the timer still held it.
        Awaiter waiting{state};
        std::optional<T> answer = co_await waiting;
        co_return answer;
    }

private:
    struct State {
        std::coroutine_handle<> waiter;
        bool finished = false;
        std::optional<T> value;

        void finish(std::optional<T> answer) {
            if (finished) return;
            finished = true;
            value = std::move(answer);
            if (const std::coroutine_handle<> h = std::exchange(waiter, {}))
                QTimer::singleShot(0, [h] { h.resume(); });
        }
    };

    struct Awaiter {
        std::shared_ptr<State> state;
        bool await_ready() const { return state->finished; }
        void await_suspend(std::coroutine_handle<> h) { state->waiter = h; }
        std::optional<T> await_resume() const { return state->value; }
    };

    // Errors of the task count as a time-out here; callers that need them catch inside the task.
    static QCoro::Task<> run(QCoro::Task<T> task, std::shared_ptr<State> state) {
        try {
            state->finish(co_await std::move(task));
        } catch (...) {
            state->finish(std::nullopt);
        }
    }
};
