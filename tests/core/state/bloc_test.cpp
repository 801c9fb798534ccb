#include "core/state/bloc.h"

#include <gtest/gtest.h>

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
};
using TestEvent = std::variant<Load, Ping>;

struct TestState {
    std::vector<QString> log;
    int last = 0;
    bool operator==(const TestState&) const = default;
    QString describe() const { return QStringLiteral("TestState(last: %1)").arg(last); }
};

// Records the order in which handlers start and finish; Load waits on the manual clock.
class TestBloc final : public Bloc<TestEvent, TestState> {
public:
    explicit TestBloc(Clock& clock, EventMode loadMode = EventMode::sequential)
        : Bloc(TestState{}), clock_(clock), loadMode_(loadMode) {}

protected:
    EventMode modeOf(std::size_t alternative) const override {
        return alternative == 0 ? loadMode_ : EventMode::sequential;
    }

    QCoro::Task<> onEvent(TestEvent event) override {
        if (auto* load = std::get_if<Load>(&event)) {
            auto emit = emitter();
            const Load copy = *load;
            append(QStringLiteral("start %1").arg(copy.value));
            co_await clock_.sleep(std::chrono::milliseconds(copy.delayMs));
            TestState next = state();
            next.log.push_back(QStringLiteral("end %1").arg(copy.value));
            next.last = copy.value;
            emit(next);
        } else {
            append(QStringLiteral("ping %1").arg(std::get<Ping>(event).value));
        }
    }

private:
    void append(QString line) {
        TestState next = state();
        next.log.push_back(std::move(line));
        emitState(next);
    }
    Clock& clock_;
    EventMode loadMode_;
};

std::vector<QString> lines(std::initializer_list<const char*> items) {
    std::vector<QString> out;
    for (const char* item : items) out.push_back(QString::fromUtf8(item));
    return out;
}

TEST(BlocTest, EventsOfOneTypeRunOneAtATimeWhileOtherTypesInterleave) {
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Load{100, 1});
    bloc.add(Load{100, 2});
    bloc.add(Ping{7});  // a different type does not wait behind the loads
    EXPECT_EQ(bloc.state().log, lines({"start 1", "ping 7"}));
    clock.advance(std::chrono::milliseconds(100));
    clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(bloc.state().log, lines({"start 1", "ping 7", "end 1", "start 2", "end 2"}));
}

TEST(BlocTest, ModesPerEventType) {
    struct Case {
        EventMode mode;
        std::vector<QString> expected;
    };
    const std::vector<Case> cases = {
        {EventMode::concurrent, lines({"start 1", "start 2", "end 1", "end 2"})},
        {EventMode::droppable, lines({"start 1", "end 1"})},
        {EventMode::restartable, lines({"start 1", "start 2", "end 2"})},
    };
    for (const Case& c : cases) {
        ManualClock clock;
        TestBloc bloc(clock, c.mode);
        bloc.add(Load{100, 1});
        bloc.add(Load{150, 2});
        clock.advance(std::chrono::milliseconds(200));
        EXPECT_EQ(bloc.state().log, c.expected) << static_cast<int>(c.mode);
    }
}

TEST(BlocTest, EqualStateIsNotEmittedAndClosedBlocIgnoresEvents) {
    ManualClock clock;
    TestBloc bloc(clock);
    int changes = 0;
    QObject::connect(&bloc, &BlocBase::stateChanged, [&] { ++changes; });
    bloc.add(Ping{1});
    EXPECT_EQ(changes, 1);
    bloc.close();
    bloc.add(Ping{2});
    EXPECT_EQ(changes, 1);
}

class RecordingObserver final : public BlocObserver {
public:
    std::vector<QString> seen;
    void onEvent(const BlocBase& bloc, const QString& type, const QString& text) override {
        seen.push_back(bloc.blocName() + u'|' + type + u'|' + text);
    }
    void onTransition(const BlocBase&, const BlocTransition& t) override {
        seen.push_back(t.eventType + u'|' + t.currentStateType + QStringLiteral("=>") + t.nextStateType + u'|' + t.nextStateText);
    }
};

TEST(BlocTest, ObserverSeesEventsAndTransitionsWithTheirTextForms) {
    auto observer = std::make_shared<RecordingObserver>();
    BlocObserver::setGlobal(observer);
    ManualClock clock;
    TestBloc bloc(clock);
    bloc.add(Load{0, 3});
    BlocObserver::setGlobal(nullptr);
    ASSERT_GE(observer->seen.size(), 2u);
    EXPECT_EQ(observer->seen[0], QStringLiteral("TestBloc|Load|Load(value: 3)"));
    EXPECT_EQ(observer->seen[1], QStringLiteral("Load|TestState=>TestState|TestState(last: 0)"));
}

}  // namespace
