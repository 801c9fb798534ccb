#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>

namespace test_support {

// The far side's pace: a streamed answer writes a piece for each one the test lets go, and stops
// once closed. The answer then moves only as the test's conditions move it, never on a timer.
struct FarSidePace {
    void grant(int pieces = 1) {
        {
            std::lock_guard lock(mutex);
            permits += pieces;
        }
        changed.notify_all();
    }
    // Waits for a piece; false once closed.
    bool take() {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return permits > 0 || closed; });
        if (closed) return false;
        --permits;
        return true;
    }
    void close() {
        {
            std::lock_guard lock(mutex);
            closed = true;
        }
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    int permits = 0;
    bool closed = false;
};

// Closes the pace when the test ends, so its writers end too.
struct FarSidePaceClosed {
    ~FarSidePaceClosed() { pace->close(); }
    std::shared_ptr<FarSidePace> pace;
};

}  // namespace test_support
