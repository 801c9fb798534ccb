#pragma once

#include <chrono>
#include <functional>
#include <memory>

class Clock;
class ClockTimer;

// A tab's paging trigger: at the end of the list (inbox: 95 % of the extent; history: 100 px
// from it), after the offset moved more than 95 px since the last request, at most one request
// pending, sent 500 ms later.
class NotificationTabPager {
public:
    static constexpr std::chrono::milliseconds kDelay{500};
    static constexpr double kMinMovement = 95;

    NotificationTabPager(bool inbox, Clock& clock, std::function<void()> request);
    ~NotificationTabPager();

    static bool atEnd(bool inbox, double offset, double maxExtent);
    void onScroll(double offset, double maxExtent);
    bool isPending() const { return timer_ != nullptr; }
    // Drops a pending request.
    void cancel();

private:
    bool inbox_;
    Clock& clock_;
    std::function<void()> request_;
    std::unique_ptr<ClockTimer> timer_;
    double lastOffset_ = 0;
};
