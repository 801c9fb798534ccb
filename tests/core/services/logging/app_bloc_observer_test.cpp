/*
 * Checks the log lines an AppBlocObserver writes when a bloc reports an event, a transition or an
 * error. The tests call the observer's methods directly, with a bloc that serves only as the
 * source, so no event has to run through it. The lines go to a real logger, whose logs signal the
 * fixture copies into records; the tests compare the texts through messages() and the levels on
 * the records themselves.
 */
#include "core/services/logging/app_bloc_observer.h"

#include <gtest/gtest.h>

#include "core/services/logging/logger_logging.h"
#include "core/state/bloc.h"

namespace {

struct Ping {
    bool operator==(const Ping&) const = default;
};
using PingEvent = std::variant<Ping>;
struct PingState {
    int count = 0;
    bool operator==(const PingState&) const = default;
};

class PingBloc final : public Bloc<PingEvent, PingState> {
public:
    PingBloc() : Bloc(PingState{}) {}

protected:
    // Emits nothing: the tests hand the observer its event, transition and error, so the bloc
    // needs no behaviour of its own.
    QCoro::Task<> onEvent(PingEvent, Emitter) override { co_return; }
};

class AppBlocObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        QObject::connect(&logger, &Logger::logs, &context, [this](const LogMessage& m) { records.push_back(m); });
    }
    QStringList messages() const {
        QStringList result;
        for (const auto& r : records) result << r.message;
        return result;
    }

    // Declared before observer because members are built in this order and the observer is
    // constructed from it.
    LoggerLogging logger{QStringLiteral("TestLogger")};
    QObject context;
    std::vector<LogMessage> records;
    PingBloc bloc;
    AppBlocObserver observer{logger};
};

TEST_F(AppBlocObserverTest, EventLinesCutTheTextTo200) {
    observer.onEvent(bloc, QStringLiteral("Ping"), QString(250, QLatin1Char('e')));
    // 250 characters go in and 200 come out; the prefix "Event: " does not count towards the
    // limit.
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Bloc: PingBloc | Ping"), QStringLiteral("Event: ") + QString(200, QLatin1Char('e'))}));
    for (const auto& r : records) EXPECT_EQ(r.level, LoggerLevel::info);
}

TEST_F(AppBlocObserverTest, TransitionLinesCutTheStateTo100) {
    observer.onTransition(bloc, BlocTransition{.eventType = QStringLiteral("Ping"),
                                               .currentStateType = QStringLiteral("PingState"),
                                               .nextStateType = QStringLiteral("PingState"),
                                               .nextStateText = QString(150, QLatin1Char('s'))});
    EXPECT_EQ(messages(), (QStringList{QStringLiteral("Bloc: PingBloc | Ping"),
                                       QStringLiteral("Transition: PingState => PingState"),
                                       QStringLiteral("New State: ") + QString(100, QLatin1Char('s'))}));
}

TEST_F(AppBlocObserverTest, ShortTextsStayWhole) {
    observer.onEvent(bloc, QStringLiteral("Ping"), QStringLiteral("Ping()"));
    EXPECT_EQ(messages().last(), QStringLiteral("Event: Ping()"));
}

TEST_F(AppBlocObserverTest, ErrorsAreLoggedAtErrorLevelWithTheError) {
    observer.onError(bloc, QStringLiteral("boom"));
    // Stops here on a wrong count, since indexing an empty vector below would be undefined.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].message, QStringLiteral("Bloc: PingBloc | boom"));
    EXPECT_EQ(records[0].level, LoggerLevel::error);
    EXPECT_EQ(records[0].error, QStringLiteral("boom"));
}

}  // namespace
