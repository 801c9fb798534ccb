/*
 * Shares one clock timer among all subscribers. Subscribing adds a listener and starts the timer
 * if none runs; resetting or destroying the last subscription drops it. The ticker owns the shared
 * state, while subscriptions hold it weakly and so do nothing once the ticker is gone.
 */
#include "features/orders_management/view/utils/order_flag_ticker.h"

#include <vector>

#include "core/helpers/clock.h"

struct OrderFlagTicker::Subscription::State {
    Clock* clock = nullptr;
    // Ids only grow and the map is sorted by them, so listeners are told in the order they
    // subscribed.
    std::map<quint64, std::function<void()>> listeners;
    quint64 nextId = 1;
    std::unique_ptr<ClockTimer> timer;

    void tick() {
        // A listener may end its own or another's subscription while being told.
        std::vector<quint64> ids;
        ids.reserve(listeners.size());
        for (const auto& entry : listeners) ids.push_back(entry.first);
        // A listener added during the tick is not among the collected ids and waits for the next
        // one.
        for (const quint64 id : ids) {
            const auto it = listeners.find(id);
            if (it == listeners.end()) continue;
            // A copy, because a listener that ends its own subscription erases the stored function
            // while it is still running.
            const std::function<void()> listener = it->second;
            listener();
        }
    }
};

OrderFlagTicker::Subscription::Subscription(Subscription&& other) noexcept
    : state_(std::move(other.state_)), id_(other.id_) {
    other.state_.reset();
}

OrderFlagTicker::Subscription& OrderFlagTicker::Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // Without this the old listener would stay registered with no handle left to remove it.
        reset();
        state_ = std::move(other.state_);
        id_ = other.id_;
        other.state_.reset();
    }
    return *this;
}

void OrderFlagTicker::Subscription::reset() {
    if (const std::shared_ptr<State> state = state_.lock()) {
        state->listeners.erase(id_);
        if (state->listeners.empty()) state->timer.reset();
    }
    state_.reset();
}

OrderFlagTicker::OrderFlagTicker(Clock& clock) : clock_(clock), state_(std::make_shared<Subscription::State>()) {
    state_->clock = &clock;
}

OrderFlagTicker::~OrderFlagTicker() = default;

OrderFlagTicker::Subscription OrderFlagTicker::subscribe(std::function<void()> onTick) {
    const quint64 id = state_->nextId++;
    state_->listeners.emplace(id, std::move(onTick));
    if (!state_->timer) {
        // The state owns the timer, so a captured shared_ptr would form a cycle and keep both
        // alive.
        Subscription::State* state = state_.get();
        state_->timer = clock_.every(std::chrono::duration_cast<std::chrono::milliseconds>(kPeriod), [state] { state->tick(); });
    }
    return Subscription(state_, id);
}

QDateTime OrderFlagTicker::now() const { return clock_.now(); }
bool OrderFlagTicker::isRunning() const { return state_->timer != nullptr; }
int OrderFlagTicker::listenerCount() const { return int(state_->listeners.size()); }
