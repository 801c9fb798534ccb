#pragma once

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>

#include "support/await.h"

namespace test_support {

// Keeps scripted answers of the loopback server until the test lets them go, so a slow far side
// moves with the test's conditions instead of a timer. A held answer is dropped, with its link,
// when the client hangs up first (its own time-out) or the server stops.
class AnswerHold {
public:
    AnswerHold() : wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}
    ~AnswerHold() { ::close(wake_); }
    AnswerHold(const AnswerHold&) = delete;
    AnswerHold& operator=(const AnswerHold&) = delete;

    // Lets every held answer go, and every later one at once.
    void release() {
        released_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(wake_, &one, sizeof one);
    }
    bool released() const { return released_; }
    // Answers waiting now.
    int holding() const { return holding_; }
    // Answers whose client hung up, or whose server stopped, while they waited.
    int dropped() const { return dropped_; }

    // The server's side, on the link's thread: true once released; false when the client hung up
    // or the link was shut down first.
    bool await(int linkFd) {
        if (released_) return true;
        ++holding_;
        wakeTheWait();
        bool let = false;
        for (;;) {
            pollfd watched[2] = {{linkFd, POLLRDHUP, 0}, {wake_, POLLIN, 0}};
            if (::poll(watched, 2, -1) < 0) continue;
            if (released_) {
                let = true;
                break;
            }
            if (watched[0].revents != 0) break;
        }
        --holding_;
        if (!let) ++dropped_;
        wakeTheWait();
        return let;
    }

private:
    int wake_;
    std::atomic<bool> released_{false};
    std::atomic<int> holding_{0};
    std::atomic<int> dropped_{0};
};

}  // namespace test_support
