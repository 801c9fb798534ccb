#pragma once

#include <QCoroTask>
#include <QPointer>
#include <array>
#include <deque>
#include <exception>
#include <memory>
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
// waits, so a handler re-reads state() after every co_await. A holder made with
// EventQueues::single has one queue for every type instead: no two of its handlers interleave. An added event is handled after
// the current step (posted to the event loop), never inside the call to add(). A handler
// changes the state only through the Emitter it is handed.
template <class Event, class State>
class Bloc : public BlocBase {
public:
    const State& state() const { return state_; }

    void add(Event event) {
        if (isClosed()) return;
        if (auto* observer = BlocObserver::global())
            observer->onEvent(*this, describeType(event), describe(event));
        posted_.push_back(std::move(event));
        QMetaObject::invokeMethod(this, [this] { dispatchNext(); }, Qt::QueuedConnection);
    }

protected:
    // Emits on behalf of one handler run: only while that run is going on and is the newest of
    // its type (a restartable type's older run is void); each transition is labelled with the
    // run's event type.
    class Emitter {
    public:
        void operator()(State next) const {
            if (!bloc_ || superseded()) return;
            if (run_->finished) {
                bloc_->reportError(QStringLiteral("A state was emitted after the handler of ") + run_->eventType +
                                   QStringLiteral(" had finished; it was ignored"));
                return;
            }
            bloc_->emitState(std::move(next), run_->eventType);
        }
        bool isDone() const { return !bloc_ || run_->finished || superseded(); }

    private:
        friend class Bloc;
        struct Run {
            QString eventType;
            std::size_t lane = 0;
            quint64 generation = 0;
            bool finished = false;
        };
        Emitter(Bloc* bloc, std::shared_ptr<Run> run) : bloc_(bloc), run_(std::move(run)) {}
        bool superseded() const { return bloc_->lanes_[run_->lane].generation != run_->generation; }

        QPointer<Bloc> bloc_;
        std::shared_ptr<Run> run_;
    };

    explicit Bloc(State initial, QObject* parent = nullptr, EventQueues queues = EventQueues::perType)
        : BlocBase(parent), state_(std::move(initial)), queues_(queues) {}

    virtual QCoro::Task<> onEvent(Event event, Emitter emit) = 0;
    virtual EventMode modeOf(std::size_t /*alternative*/) const { return EventMode::sequential; }

private:
    struct Lane {
        std::deque<Event> queue;
        bool running = false;
        int active = 0;
        quint64 generation = 0;
    };

    // An equal state changes nothing: no transition, no signal.
    void emitState(State next, const QString& eventType) {
        if (isClosed() || next == state_) return;
        if (auto* observer = BlocObserver::global())
            observer->onTransition(*this, BlocTransition{eventType, describeType(state_), describeType(next),
                                                         describe(next)});
        state_ = std::move(next);
        Q_EMIT stateChanged();
    }

    void dispatchNext() {
        if (posted_.empty()) return;
        Event event = std::move(posted_.front());
        posted_.pop_front();
        if (isClosed()) return;
        const bool single = queues_ == EventQueues::single;
        const std::size_t index = single ? 0 : bloc_detail::laneOf(event);
        Lane& lane = lanes_[index];
        switch (single ? EventMode::sequential : modeOf(index)) {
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
        if (isClosed()) co_return;
        // With one queue the next event starts on a later pass of the event loop, so what the
        // handler posted before it returned runs first.
        if (queues_ == EventQueues::single) {
            lanes_[index].running = true;  // held until the deferred start
            QMetaObject::invokeMethod(
                this,
                [this, index] {
                    lanes_[index].running = false;
                    if (!isClosed()) drain(index);
                },
                Qt::QueuedConnection);
            co_return;
        }
        drain(index);
    }

    void start(Event event, std::size_t index) { handle(std::move(event), index); }

    QCoro::Task<> handle(Event event, std::size_t index) {
        QPointer<Bloc> self(this);
        ++lanes_[index].active;
        auto run = std::make_shared<typename Emitter::Run>(
            typename Emitter::Run{describeType(event), index, lanes_[index].generation, false});
        const Emitter emit(this, run);
        try {
            QCoro::Task<> handler = onEvent(std::move(event), emit);
            co_await std::move(handler);
        } catch (const std::exception& e) {
            if (self) reportError(QString::fromUtf8(e.what()));
        } catch (...) {
            if (self) reportError(QStringLiteral("unknown error"));
        }
        run->finished = true;
        if (self) --lanes_[index].active;
    }

    State state_;
    EventQueues queues_;
    std::deque<Event> posted_;
    std::array<Lane, bloc_detail::Lanes<Event>::value> lanes_{};
};
