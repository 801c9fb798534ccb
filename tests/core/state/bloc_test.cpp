/*
 * Checks how a Bloc queues events, emits states and reports to its observer. TestBloc's handler
 * turns each step into a line of its state's log, so a test reads the order of execution from one
 * list. Events added with add() are only posted; handlePosted() delivers them, and a Load then
 * sleeps until the test advances its ManualClock. Tests therefore follow the order add,
 * handlePosted(), advance, compare. Those on ObservedBlocTest also compare what the globally
 * installed RecordingObserver collected.
 */
#include "core/state/bloc.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <optional>

#include "core/helpers/clock.h"
#include "support/await.h"

namespace {

struct Load {
    int delayMs = 0;
    int value = 0;
    QString describe() const { return QStringLiteral("Load(value: %1)").arg(value); }
};
struct Ping {
    int value = 0;
    bool addsLoad = false;  // adds a Load, then goes on
};
struct Echo {};           // emits the current state again, unchanged
struct KeepEmitter {};    // keeps its emitter past the end of its handler
using TestEvent = std::variant<Load, Ping, Echo, KeepEmitter>;

struct TestState {
    std::vector<QString> log;
    int last = 0;
    // Compares the log as well as last, so a state that only gained a log line counts as a new
    // one.
    bool operator==(const TestState&) const = default;
    // Leaves the log out: two different states can have the same text if last did not change.
    QString describe() const { return QStringLiteral("TestState(last: %1)").arg(last); }
};

// Records the order in which handlers start and finish; Load waits on the manual clock.
class TestBloc final : public Bloc<TestEvent, TestState> {
public:
    explicit TestBloc(Clock& clock, EventMode loadMode = EventMode::sequential,
                      EventQueues queues = EventQueues::perType)
        : Bloc(TestState{}, nullptr, queues), clock_(clock), loadMode_(loadMode) {}

    // Filled by the KeepEmitter handler so that a test can call the emitter after that handler has
    // returned.
    std::optional<Emitter> kept;

protected:
    EventMode modeOf(std::size_t alternative) const override {
        // Index 0 is Load, the first alternative of TestEvent. Reordering the variant would give
        // the chosen mode to another event type.
        return alternative == 0 ? loadMode_ : EventMode::sequential;
    }

    QCoro::Task<> onEvent(TestEvent event, Emitter emit) override {
        if (auto* load = std::get_if<Load>(&event)) {
            const Load copy = *load;
            append(emit, QStringLiteral("start %1").arg(copy.value));
            // Other handlers may run during this sleep. The append() after it reads state()
            // afresh, so lines they logged meanwhile are kept.
            co_await clock_.sleep(std::chrono::milliseconds(copy.delayMs));
            append(emit, QStringLiteral("end %1").arg(copy.value), copy.value);
        } else if (auto* ping = std::get_if<Ping>(&event)) {
            const Ping copy = *ping;
            append(emit, QStringLiteral("ping %1").arg(copy.value));
            if (copy.addsLoad) {
                // The factor ten marks which ping added the load: Ping 7 leads to "start 70" and
                // "end 70".
                add(Load{0, copy.value * 10});
                append(emit, QStringLiteral("after add %1").arg(copy.value));
            }
        } else if (std::holds_alternative<Echo>(event)) {
            emit(state());
            // An equal state built anew, so the comparison is tested by value and not just with
            // the object state() returned.
            emit(TestState{state().log, state().last});
        } else {
            kept = emit;
        }
        co_return;
    }

private:
    // Emits a changed copy of the current state. Without a value for last, the copy keeps the old
    // one, so only a Load's end line changes it.
    void append(const Emitter& emit, QString line, std::optional<int> last = std::nullopt) {
        TestState next = state();
        next.log.push_back(std::move(line));
        if (last) next.last = *last;
        emit(next);
    }
    Clock& clock_;
    EventMode loadMode_;
};

// Outside code can add events but has no way to emit a state.
template <class B>
concept CanEmitFromOutside = requires(B& bloc, TestState state) { bloc.emitState(state, QString()); };
// An inaccessible emitState makes the requires expression false instead of stopping the build. The
// call in the concept has to match emitState's parameters, or the result says nothing about
// access.
static_assert(!CanEmitFromOutside<TestBloc>);

std::vector<QString> lines(std::initializer_list<const char*> items) {
    std::vector<QString> out;
    for (const char* item : items) out.push_back(QString::fromUtf8(item));
    return out;
}

// Runs what was posted to the event loop (the added events and the ones their handlers add),
// without letting time pass. Each round runs only what was posted before it began.
void handlePosted() {
    // Several rounds let an event added by a handler run too: Ping{2, true} posts a Load, whose
    // start and end are then in the log when the test looks.
    for (int round = 0; round < 4; ++round) QCoreApplication::sendPostedEvents();
}

class RecordingObserver final : public BlocObserver {
public:
    std::vector<QString> seen;
    // Holds just the event labels, for tests that compare those or count transitions.
    std::vector<QString> transitionEvents;
    QStringList errors;
    void onEvent(const BlocBase& bloc, const QString& type, const QString& text) override {
        seen.push_back(bloc.blocName() + u'|' + type + u'|' + text);
    }
    void onTransition(const BlocBase&, const BlocTransition& t) override {
        seen.push_back(t.eventType + u'|' + t.currentStateType + QStringLiteral("=>") + t.nextStateType + u'|' +
                       t.nextStateText);
        transitionEvents.push_back(t.eventType);
    }
    void onError(const BlocBase&, const QString& error) override { errors.append(error); }
};

// Installs a recording observer for one test and removes it even when an assertion fails.
class ObservedBlocTest : public ::testing::Test {
protected:
    void SetUp() override { BlocObserver::setGlobal(observer); }
    void TearDown() override { BlocObserver::setGlobal(nullptr); }
    // GoogleTest builds a new fixture for each test, so the lists start empty, and this member
    // exists before SetUp() installs it.
    std::shared_ptr<RecordingObserver> observer = std::make_shared<RecordingObserver>();
};

TEST(BlocTest, EventsOfOneTypeRunOneAtATimeWhileOtherTypesInterleave) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Load{100, 1});
    bloc.add(Load{100, 2});
    bloc.add(Ping{7});  // a different type does not wait behind the loads
    handlePosted();
    EXPECT_EQ(bloc.state().log, lines({"start 1", "ping 7"}));
    // Two steps, because Load 2 starts its sleep only once Load 1 ends at 100 ms; its own 100 ms
    // are over at 200.
    clock.advance(std::chrono::milliseconds(100));
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(bloc.state().log, lines({"start 1", "ping 7", "end 1", "start 2", "end 2"}));
}

TEST(BlocTest, WithOneQueueEachEventWaitsForTheOneBeforeItWhateverItsType) {
    ManualClock clock;
    TestBloc bloc(clock, EventMode::concurrent, EventQueues::single);  // the per-type mode no longer applies
    bloc.add(Load{100, 1});
    bloc.add(Ping{7, true});
    bloc.add(Load{50, 2});
    handlePosted();
    EXPECT_EQ(bloc.state().log, lines({"start 1"}));
    clock.advance(std::chrono::milliseconds(100));
    handlePosted();
    // The load the ping added arrived after the second load, so it runs after it.
    EXPECT_EQ(bloc.state().log, lines({"start 1", "end 1", "ping 7", "after add 7", "start 2"}));
    // Ends Load 2 and frees the queue for Load 70, whose zero delay needs no further advance.
    clock.advance(std::chrono::milliseconds(50));
    handlePosted();
    EXPECT_EQ(bloc.state().log,
              lines({"start 1", "end 1", "ping 7", "after add 7", "start 2", "end 2", "start 70", "end 70"}));
}

TEST(BlocTest, AnAddedEventIsHandledAfterTheCurrentStepNeverInsideAdd) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Ping{1});
    EXPECT_TRUE(bloc.state().log.empty());  // nothing ran inside add()
    handlePosted();
    EXPECT_EQ(bloc.state().log, lines({"ping 1"}));

    // A handler that adds an event goes on to its end before the added event starts.
    bloc.add(Ping{2, true});
    handlePosted();
    EXPECT_EQ(bloc.state().log, lines({"ping 1", "ping 2", "after add 2", "start 20", "end 20"}));
}

TEST(BlocTest, ModesPerEventType) {
    struct Case {
        EventMode mode;
        std::vector<QString> expected;
    };
    // Load 1 sleeps 100 ms, Load 2 150 ms, and the clock moves 200. Concurrent: both start at 0
    // and end in turn. Droppable: Load 2 arrives while Load 1 runs and is discarded. Restartable:
    // Load 2 cancels Load 1 in its sleep, so "end 1" never comes. Sequential: Load 2 starts after
    // Load 1 and cannot finish by 200.
    const std::vector<Case> cases = {
        {EventMode::concurrent, lines({"start 1", "start 2", "end 1", "end 2"})},
        {EventMode::droppable, lines({"start 1", "end 1"})},
        {EventMode::restartable, lines({"start 1", "start 2", "end 2"})},
        {EventMode::sequential, lines({"start 1", "end 1", "start 2"})},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        TestBloc bloc(clock, c.mode);
        bloc.add(Load{100, 1});
        bloc.add(Load{150, 2});
        handlePosted();
        clock.advance(std::chrono::milliseconds(200));
        EXPECT_EQ(bloc.state().log, c.expected) << static_cast<int>(c.mode);
    }
}

TEST_F(ObservedBlocTest, AnEqualStateIsNotEmitted) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Ping{1});
    handlePosted();
    // Counting starts after the ping has been handled, so its own change and transition are left
    // out.
    int changes = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { ++changes; });
    const std::size_t transitions = observer->transitionEvents.size();
    bloc.add(Echo{});
    handlePosted();
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(observer->transitionEvents.size(), transitions);
    EXPECT_EQ(bloc.state().log, lines({"ping 1"}));
}

TEST(BlocTest, AClosedBlocIgnoresEventsEvenOnesAddedBeforeItClosed) {
    ManualClock clock;
    TestBloc bloc(clock);
    int changes = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { ++changes; });
    bloc.add(Ping{1});
    handlePosted();
    EXPECT_EQ(changes, 1);
    // Still posted but not yet run when close() is called, while Ping 3 is added after it; neither
    // may change the state.
    bloc.add(Ping{2});
    bloc.close();
    bloc.add(Ping{3});
    handlePosted();
    EXPECT_EQ(changes, 1);
}

TEST(BlocTest, AnEventAddedToABlocDestroyedBeforeItsTurnIsDropped) {
    ManualClock clock;
    auto bloc = std::make_unique<TestBloc>(clock);
    bloc->add(Ping{1});
    bloc.reset();
    handlePosted();  // must not reach the destroyed holder
    // No bloc is left to inspect, so getting here without a crash is the result.
    SUCCEED();
}

TEST_F(ObservedBlocTest, ObserverSeesEventsAndTransitionsWithTheirTextForms) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Load{0, 3});
    handlePosted();
    // The start line emits a state whose last is still 0; only the end line sets it to 3.
    const std::vector<QString> expected = {
        QStringLiteral("TestBloc|Load|Load(value: 3)"),
        QStringLiteral("Load|TestState=>TestState|TestState(last: 0)"),
        QStringLiteral("Load|TestState=>TestState|TestState(last: 3)"),
    };
    EXPECT_EQ(observer->seen, expected);
}

// The slow Load emits its end after the fast Ping ran in between: it is still Load's transition.
TEST_F(ObservedBlocTest, EachTransitionIsLabelledWithTheEventOfTheHandlerThatEmittedIt) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Load{100, 1});
    handlePosted();
    bloc.add(Ping{2});
    handlePosted();
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(bloc.state().log, lines({"start 1", "ping 2", "end 1"}));
    EXPECT_EQ(observer->transitionEvents, lines({"Load", "Ping", "Load"}));
}

TEST_F(ObservedBlocTest, AnEmitterKeptPastItsHandlerChangesNothingAndIsReported) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(KeepEmitter{});
    handlePosted();
    // Stops the test here if nothing was kept, since the lines below dereference the optional.
    ASSERT_TRUE(bloc.kept.has_value());
    EXPECT_TRUE(bloc.kept->isDone());
    (*bloc.kept)(TestState{lines({"late"}), 9});
    // The handler itself emits nothing, so the state must still equal a default one.
    EXPECT_EQ(bloc.state(), TestState{});
    EXPECT_EQ(observer->errors,
              QStringList{QStringLiteral("A state was emitted after the handler of KeepEmitter had finished; it was ignored")});
}

}  // namespace
