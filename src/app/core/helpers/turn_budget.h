#pragma once

#include <chrono>
#include <coroutine>
#include <memory>
#include <optional>

class Clock;

// Paces work over passes of the event loop: a pass that has spent its budget on the clock is
// over, and the rest waits for a later pass, so a burst never holds the screen.
class TurnBudget {
public:
    TurnBudget(Clock& clock, std::chrono::milliseconds budget);

    // Whether this pass has spent its budget; the first call in a pass starts its count.
    bool spent();

    // Resumes the awaiting coroutine on a later pass of the event loop.
    struct NextPass {
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) const;
        void await_resume() const noexcept {}
    };
    static NextPass nextPass() { return {}; }

private:
    Clock& clock_;
    std::chrono::milliseconds budget_;
    // When this pass's first piece of work ran; cleared on the next pass.
    std::shared_ptr<std::optional<std::chrono::milliseconds>> passStart_;
};
