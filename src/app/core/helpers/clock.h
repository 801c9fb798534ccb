#pragma once

#include <QCoroTask>
#include <QObject>
#include <QDateTime>
#include <QTimeZone>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

// A timer made by a Clock; it stops when destroyed.
class ClockTimer {
public:
    virtual ~ClockTimer() = default;
    virtual void stop() = 0;
};

// "Now", timers and waits. Production uses SystemClock; tests use ManualClock and move time.
// Wall time (now) is for stamps shown or sent; windows, cooldowns and repeat filters measure
// with elapsed(), which a wall clock set back or forward does not move.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;  // wall-clock time, UTC
    qint64 nowMs() const { return now().toMSecsSinceEpoch(); }
    // Monotonic time since an arbitrary start; only differences between readings mean anything.
    virtual std::chrono::milliseconds elapsed() const = 0;

    virtual std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) = 0;
    virtual std::unique_ptr<ClockTimer> every(std::chrono::milliseconds period, std::function<void()> fire) = 0;

    // Resumes after the delay has passed on this clock.
    QCoro::Task<> sleep(std::chrono::milliseconds delay);

    // The process-wide system clock.
    static Clock& system();
    // The clock a screen was handed by its registration; a screen built without one is a wiring
    // fault, refused here (naming the screen) instead of running on another clock.
    static Clock& required(Clock* clock, const char* who);
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override;
    std::chrono::milliseconds elapsed() const override;  // the steady clock
    std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override;
    std::unique_ptr<ClockTimer> every(std::chrono::milliseconds period, std::function<void()> fire) override;
};

// A clock that only moves when told; due timers fire inside advance(), in time order.
// advance() moves the wall time, the monotonic reading and the timers together; setNow() sets
// the wall time alone, as a user changing the system clock would.
class ManualClock final : public Clock {
public:
    explicit ManualClock(QDateTime start = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC));
    ~ManualClock() override;

    QDateTime now() const override { return now_; }
    std::chrono::milliseconds elapsed() const override { return elapsed_; }
    std::unique_ptr<ClockTimer> singleShot(std::chrono::milliseconds delay, std::function<void()> fire) override;
    std::unique_ptr<ClockTimer> every(std::chrono::milliseconds period, std::function<void()> fire) override;

    void advance(std::chrono::milliseconds by);
    void setNow(QDateTime now) { now_ = std::move(now); }
    int pendingTimers() const { return static_cast<int>(timers_.size()); }

private:
    struct Scheduled;
    class Timer;
    void cancel(quint64 id);

    QDateTime now_;
    std::chrono::milliseconds elapsed_{0};
    quint64 nextId_ = 1;
    std::map<quint64, std::shared_ptr<Scheduled>> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
