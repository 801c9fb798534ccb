#pragma once

#include <QDateTime>
#include <chrono>
#include <functional>
#include <map>
#include <memory>

class Clock;
class ClockTimer;

// The one-minute beat of the order flags: one instance for the run (the registration's), whose
// clock timer runs only while at least one subscription is held, so no flag on screen means no
// timer. Every listener is told at the same tick. It also gives the flags their "now".
class OrderFlagTicker {
public:
    static constexpr std::chrono::seconds kPeriod{60};

    // Ends its listening when destroyed or reset; may outlive the ticker.
    class Subscription {
    public:
        Subscription() = default;
        Subscription(Subscription&& other) noexcept;
        Subscription& operator=(Subscription&& other) noexcept;
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;
        ~Subscription() { reset(); }
        void reset();
        bool isActive() const { return !state_.expired(); }

    private:
        friend class OrderFlagTicker;
        struct State;
        Subscription(std::weak_ptr<State> state, quint64 id) : state_(std::move(state)), id_(id) {}
        std::weak_ptr<State> state_;
        quint64 id_ = 0;
    };

    explicit OrderFlagTicker(Clock& clock);
    ~OrderFlagTicker();

    [[nodiscard]] Subscription subscribe(std::function<void()> onTick);
    QDateTime now() const;
    Clock& clock() const { return clock_; }
    bool isRunning() const;
    int listenerCount() const;

private:
    Clock& clock_;
    std::shared_ptr<Subscription::State> state_;
};
