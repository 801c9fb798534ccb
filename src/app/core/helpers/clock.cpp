/*
 * Supplies timers, waits and time readings either from Qt and the steady clock or from a simulated
 * clock that moves on demand. Both clocks hand out a ClockTimer the caller must keep, since
 * destroying it stops the timer. A coroutine's sleep is built on singleShot(), so it follows
 * whichever clock it was called on. The manual clock keeps its schedule in a map by id, and its
 * timers hold only that id and a weak sign that the clock still exists.
 */
#include "core/helpers/clock.h"

#include <QTimer>
#include <stdexcept>
#include <string>
#include <coroutine>

namespace {

class QtClockTimer final : public ClockTimer {
public:
    QtClockTimer(std::chrono::milliseconds interval, bool repeat, std::function<void()> fire)
        : timer_(new QTimer) {
        timer_->setSingleShot(!repeat);
        timer_->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer_, &QTimer::timeout, timer_, std::move(fire));
        timer_->start(interval);
    }
    ~QtClockTimer() override {
        // The deletion waits for the event loop, so the timer is stopped first; otherwise it could
        // fire once more after its owner let go.
        timer_->stop();
        timer_->deleteLater();  // may be destroyed from inside its own timeout
    }
    void stop() override { timer_->stop(); }

private:
    QTimer* timer_;
};

struct SleepAwaiter {
    Clock& clock;
    std::chrono::milliseconds delay;
    std::unique_ptr<ClockTimer> timer;

    // A zero or negative delay goes on at once, without suspending or making a timer.
    bool await_ready() const noexcept { return delay.count() <= 0; }
    void await_suspend(std::coroutine_handle<> handle) {
        // The awaiter lives in the waiting coroutine's frame and owns the timer, so destroying
        // that coroutine also stops the timer and the handle is not resumed later.
        timer = clock.singleShot(delay, [handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}
};

}  // namespace

QCoro::Task<> Clock::sleep(std::chrono::milliseconds delay) {
    co_await SleepAwaiter{*this, delay, nullptr};
}

Clock& Clock::required(Clock* clock, const char* who) {
    if (!clock) throw std::invalid_argument(std::string(who) + " needs the run's clock");
    return *clock;
}

Clock& Clock::system() {
    static SystemClock clock;
    return clock;
}

QDateTime SystemClock::now() const { return QDateTime::currentDateTimeUtc(); }

std::chrono::milliseconds SystemClock::elapsed() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

std::unique_ptr<ClockTimer> SystemClock::singleShot(std::chrono::milliseconds delay, std::function<void()> fire) {
    return std::make_unique<QtClockTimer>(delay, false, std::move(fire));
}

std::unique_ptr<ClockTimer> SystemClock::every(std::chrono::milliseconds period, std::function<void()> fire) {
    return std::make_unique<QtClockTimer>(period, true, std::move(fire));
}

// Timers are due on the monotonic reading, so setNow() neither fires nor delays them.
struct ManualClock::Scheduled {
    std::chrono::milliseconds due;
    std::chrono::milliseconds period{0};
    bool repeat = false;
    std::function<void()> fire;
};

class ManualClock::Timer final : public ClockTimer {
public:
    Timer(ManualClock* clock, quint64 id, std::weak_ptr<bool> alive) : clock_(clock), id_(id), alive_(std::move(alive)) {}
    ~Timer() override { stop(); }
    void stop() override {
        // A timer may outlive its clock; once `alive_` has gone with the clock, `clock_` must not
        // be touched.
        if (!alive_.expired()) clock_->cancel(id_);
    }

private:
    ManualClock* clock_;
    quint64 id_;
    std::weak_ptr<bool> alive_;
};

ManualClock::ManualClock(QDateTime start) : now_(std::move(start)) {}

// `alive_` is declared last and so destroyed first: a callback in `timers_` that owns a Timer then
// finds it expired and does not erase from the map being destroyed.
ManualClock::~ManualClock() = default;

std::unique_ptr<ClockTimer> ManualClock::singleShot(std::chrono::milliseconds delay, std::function<void()> fire) {
    const quint64 id = nextId_++;
    timers_[id] = std::make_shared<Scheduled>(Scheduled{elapsed_ + delay, delay, false, std::move(fire)});
    return std::make_unique<Timer>(this, id, alive_);
}

std::unique_ptr<ClockTimer> ManualClock::every(std::chrono::milliseconds period, std::function<void()> fire) {
    const quint64 id = nextId_++;
    timers_[id] = std::make_shared<Scheduled>(Scheduled{elapsed_ + period, period, true, std::move(fire)});
    return std::make_unique<Timer>(this, id, alive_);
}

void ManualClock::cancel(quint64 id) { timers_.erase(id); }

void ManualClock::advance(std::chrono::milliseconds by) {
    by = std::max(by, std::chrono::milliseconds(0));
    // A negative step counts as zero, which still fires timers already due.
    const std::chrono::milliseconds target = elapsed_ + by;
    for (;;) {
        // The earliest due timer, ties broken by creation order.
        auto next = timers_.end();
        for (auto it = timers_.begin(); it != timers_.end(); ++it)
            if (it->second->due <= target && (next == timers_.end() || it->second->due < next->second->due)) next = it;
        if (next == timers_.end()) break;
        const quint64 id = next->first;
        // This copy keeps the callback alive while it runs, even if it stops its own timer and so
        // erases the map entry.
        std::shared_ptr<Scheduled> timer = next->second;
        if (timer->due > elapsed_) {
            now_ = now_.addMSecs((timer->due - elapsed_).count());
            elapsed_ = timer->due;
        }
        // Rescheduling comes before the call so that the callback can still stop the timer. The
        // next due time counts from the last one: a 10 ms period advanced by 35 fires at 10, 20
        // and 30, then waits for 40. The 1 ms minimum lets the loop end for a zero period.
        if (timer->repeat) timer->due += std::max(std::chrono::milliseconds(1), timer->period);
        else timers_.erase(id);
        // The callback may add or cancel timers; the next pass searches the map afresh, so a new
        // one due by `target` fires in this same advance.
        timer->fire();
    }
    now_ = now_.addMSecs((target - elapsed_).count());
    elapsed_ = target;
}
