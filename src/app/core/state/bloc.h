#pragma once

#include <QCoroTask>
#include <QPointer>
#include <array>
#include <deque>
#include <exception>
#include <variant>

#include "core/helpers/describe.h"
#include "core/state/bloc_base.h"

namespace bloc_detail {
template <class Event>
struct Lanes : std::integral_constant<std::size_t, 1> {};
template <class... Ts>
struct Lanes<std::variant<Ts...>> : std::integral_constant<std::size_t, sizeof...(Ts)> {};

template <class Event>
std::size_t laneOf(const Event& event) {
    if constexpr (IsVariant<Event>::value) return event.index();
    else return 0;
}
}  // namespace bloc_detail

// An event-driven state holder. Events of one type (one alternative of the Event variant)
// share a queue; handlers of different types run side by side and interleave at their
// waits, so a handler re-reads state() after every co_await.
template <class Event, class State>
class Bloc : public BlocBase {
public:
    const State& state() const { return state_; }

    void add(Event event) {
        if (isClosed()) return;
        if (auto* observer = BlocObserver::global())
            observer->onEvent(*this, describeType(event), describe(event));
        const std::size_t index = bloc_detail::laneOf(event);
        Lane& lane = lanes_[index];
        switch (modeOf(index)) {
        case EventMode::sequential:
            lane.queue.push_back(std::move(event));
            if (!lane.running) drain(index);
            return;
        case EventMode::droppable:
            if (lane.active > 0) return;
            start(std::move(event), index);
            return;
        case EventMode::restartable:
            ++lane.generation;
            start(std::move(event), index);
            return;
        case EventMode::concurrent:
            start(std::move(event), index);
            return;
        }
    }

protected:
    // Emits to the state holder only while its handler is the newest of its type.
    class Emitter {
    public:
        void operator()(State next) const {
            if (bloc_ && bloc_->lanes_[lane_].generation == generation_) bloc_->emitState(std::move(next));
        }
        bool isDone() const { return !bloc_ || bloc_->lanes_[lane_].generation != generation_; }

    private:
        friend class Bloc;
        Emitter(Bloc* bloc, std::size_t lane, quint64 generation)
            : bloc_(bloc), lane_(lane), generation_(generation) {}
        QPointer<Bloc> bloc_;
        std::size_t lane_;
        quint64 generation_;
    };

    explicit Bloc(State initial, QObject* parent = nullptr) : BlocBase(parent), state_(std::move(initial)) {}

    virtual QCoro::Task<> onEvent(Event event) = 0;
    virtual EventMode modeOf(std::size_t /*alternative*/) const { return EventMode::sequential; }

    // Call at the very start of a handler, before its first co_await.
    Emitter emitter() { return Emitter(this, currentLane_, lanes_[currentLane_].generation); }

    void emitState(State next) {
        if (isClosed() || next == state_) return;
        if (auto* observer = BlocObserver::global())
            observer->onTransition(*this, BlocTransition{currentEventType_, describeType(state_),
                                                         describeType(next), describe(next)});
        state_ = std::move(next);
        Q_EMIT stateChanged();
    }

private:
    struct Lane {
        std::deque<Event> queue;
        bool running = false;
        int active = 0;
        quint64 generation = 0;
    };

    void drain(std::size_t index) {
        Lane& lane = lanes_[index];
        if (lane.queue.empty()) return;
        lane.running = true;
        Event next = std::move(lane.queue.front());
        lane.queue.pop_front();
        runSequential(std::move(next), index);
    }

    QCoro::Task<> runSequential(Event event, std::size_t index) {
        QPointer<Bloc> self(this);
        co_await handle(std::move(event), index);
        if (!self) co_return;
        lanes_[index].running = false;
        if (!isClosed()) drain(index);
    }

    void start(Event event, std::size_t index) { handle(std::move(event), index); }

    QCoro::Task<> handle(Event event, std::size_t index) {
        QPointer<Bloc> self(this);
        ++lanes_[index].active;
        currentLane_ = index;
        currentEventType_ = describeType(event);
        try {
            co_await onEvent(std::move(event));
        } catch (const std::exception& e) {
            if (self) reportError(QString::fromUtf8(e.what()));
        } catch (...) {
            if (self) reportError(QStringLiteral("unknown error"));
        }
        if (self) --lanes_[index].active;
    }

    State state_;
    std::array<Lane, bloc_detail::Lanes<Event>::value> lanes_{};
    std::size_t currentLane_ = 0;
    QString currentEventType_;
};
