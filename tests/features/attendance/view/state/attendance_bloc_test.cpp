/*
 * Sends events to the attendance bloc and checks its state, its lists and the requests that reach
 * the loopback server. The active and history lists grow page by page, while employee months are
 * loaded one at a time beside a kept current month. Server answers are queued before the event
 * that uses them, and the tests then wait for a state, since the bloc answers later. The last test
 * checks the text forms of states and events without a server.
 */
#include <gtest/gtest.h>

#include "features/attendance/attendance_world.h"
#include "support/answer_hold.h"

using namespace attendance_test;

namespace {

// Starts a new world for each test, so pages, months and queued answers do not carry over.
class AttendanceBlocTest : public ::testing::Test {
protected:
    void SetUp() override { w.start(); }

    // True as soon as some page is loaded, so it cannot tell a second page from the first; for
    // that a test needs a narrower condition.
    bool activeLoaded() {
        return test_support::waitUntil([this] { return loadedOf(w.bloc->state().activeState) != nullptr; });
    }
    QList<qint64> activeIds() const {
        QList<qint64> ids;
        for (const AttendanceRecordEntity& r : w.bloc->activeList()) ids.append(r.userId);
        return ids;
    }

    AttendanceWorld w;
};

TEST_F(AttendanceBlocTest, ActivePagesFollowTheNextPageAddressUntilTheLast) {
    const QString next = tenantUrl(Env::AttendanceHist() + QStringLiteral("?page=2"));
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath,
                          answer(200, listPage({recordJson(1, "2026-03-15T08:00:00Z"), recordJson(2, "2026-03-15T08:05:00Z")}, next)));
    w.bloc->add(AttendanceGetActive{});
    ASSERT_TRUE(activeLoaded());
    // The first page came with a next address, so more can be asked for. The history state is
    // checked as well, because both lists use the same server path but must not touch each other's
    // state.
    EXPECT_FALSE(*loadedOf(w.bloc->state().activeState)->hasReachedMax);
    EXPECT_TRUE(isInitial(w.bloc->state().historyState));

    // The active list changed while paged: person 2 comes again (checked out now) and is listed once.
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath,
                          answer(200, listPage({recordJson(2, "2026-03-15T08:05:00Z", "2026-03-15T09:00:00Z"),
                                                recordJson(3, "2026-03-15T08:10:00Z")})));
    // The first page already left a loaded state, so the condition asks for hasReachedMax, which
    // turns true with the second page.
    ASSERT_TRUE(w.run(AttendanceGetActive{}, [](const FeatureState& s) {
        const AttendanceLoaded* l = loadedOf(s.activeState);
        return l && l->hasReachedMax.value_or(false);
    }));
    // Pages [1, 2] and [2, 3] join to [1, 2, 3]. Person 2 keeps the place from the first page but
    // takes the newer record, which is why the entry at index 1 now has an end.
    EXPECT_EQ(activeIds(), (QList<qint64>{1, 2, 3}));
    EXPECT_TRUE(w.bloc->activeList().at(1).end.has_value());
    EXPECT_EQ(loadedOf(w.bloc->state().activeState)->history->size(), 3);
    const auto sent = w.requestsTo(AttendanceWorld::kHistoryPath);
    ASSERT_EQ(sent.size(), 2u);
    // The first page carries its query in the body. The second follows the server's address, so
    // page=2 stands in the URL, with per_page and today added to it.
    EXPECT_EQ(parse(sent[0].body).value("query").toString(), "?per_page=10&today=1");
    EXPECT_EQ(sent[1].query, "page=2&per_page=10&today=1");

    // After the last page nothing is sent and nothing changes.
    const FeatureState before = w.bloc->state();
    w.bloc->add(AttendanceGetActive{});
    // Nothing is expected to happen, so there is no state to wait for; settling gives a wrong
    // request the time to show up.
    w.settle();
    EXPECT_EQ(w.requestsTo(AttendanceWorld::kHistoryPath).size(), 2u);
    EXPECT_EQ(w.bloc->state(), before);
}

TEST_F(AttendanceBlocTest, AFailedPageIsAskedAgainAndANullListIsAnEmptyPage) {
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(500, json({{"message", "down"}})));
    ASSERT_TRUE(w.run(AttendanceGetHistory{}, [](const FeatureState& s) { return errorOf(s.historyState) != nullptr; }));
    EXPECT_TRUE(w.bloc->historyList().isEmpty());
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath,
                          answer(200, json({{"attendances", QJsonValue::Null}, {"pagination", pagination()}})));
    ASSERT_TRUE(w.run(AttendanceGetHistory{}, [](const FeatureState& s) { return loadedOf(s.historyState) != nullptr; }));
    // A null list with no next address counts as the last page, not as an error.
    EXPECT_TRUE(*loadedOf(w.bloc->state().historyState)->hasReachedMax);
    const auto sent = w.requestsTo(AttendanceWorld::kHistoryPath);
    ASSERT_EQ(sent.size(), 2u);
    // A failure must not move the paging on, so the second request is identical to the first.
    EXPECT_EQ(sent[0].body, sent[1].body);  // the same first page
    EXPECT_EQ(parse(sent[1].body).value("query").toString(), "?per_page=12&today=0");
}

TEST_F(AttendanceBlocTest, APageAnsweredAfterAResetIsDropped) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = answer(200, listPage({recordJson(9, "2026-03-15T08:00:00Z")}));
    slow.hold = hold;
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, slow);
    w.bloc->add(AttendanceGetActive{});
    // Once the server holds the answer, the request is known to be in flight, so the reset below
    // falls between question and answer.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    ASSERT_TRUE(w.run(AttendanceResetBloc{}, [](const FeatureState& s) { return isInitial(s.activeState); }));
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({recordJson(1, "2026-03-15T08:00:00Z")})));
    // The next page waits for the one in flight, which then answers after the reset.
    w.bloc->add(AttendanceGetActive{});
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] { return w.requestsTo(AttendanceWorld::kHistoryPath).size() == 2u; }));
    ASSERT_TRUE(activeLoaded());
    // Leaves time for the held answer to do harm: if it were still taken, person 9 would appear
    // beside person 1.
    w.settle();
    EXPECT_EQ(activeIds(), (QList<qint64>{1}));
    const auto sent = w.requestsTo(AttendanceWorld::kHistoryPath);
    EXPECT_EQ(parse(sent[1].body).value("query").toString(), "?per_page=10&today=1");  // a first page again
}

TEST_F(AttendanceBlocTest, MonthsKeepTheCurrentOneAndAResetForgetsThem) {
    const QJsonObject march = monthJson({{"2026-03-02", dayJson({})}});
    w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(200, json(march)));
    ASSERT_TRUE(w.run(AttendanceGetEmployeeHistory{}, [](const FeatureState& s) {
        return loadedOf(s.employeeHistoryState) != nullptr;
    }));
    ASSERT_TRUE(w.bloc->currMonthHistory().has_value());
    // The event named no month, and the bloc settled on March as the current one.
    EXPECT_EQ(w.bloc->selectedMonth(), 3);

    // An absent count of 5 tells this month from the current one, whose count is 1; the conditions
    // below use it to know which answer is loaded.
    QJsonObject older = monthJson({{"2025-03-03", dayJson({})}}, {{"absent", 5}});
    w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(200, json(older)));
    ASSERT_TRUE(w.run(AttendanceGetEmployeeHistory{3, 2025}, [](const FeatureState& s) {
        const AttendanceLoaded* l = loadedOf(s.employeeHistoryState);
        return l && l->employeeHistory && l->employeeHistory->statusCounts.absent == 5;
    }));
    const AttendanceLoaded* loaded = loadedOf(w.bloc->state().employeeHistoryState);
    // Loading March 2025 replaces the month shown, but the state still carries March 2026 as the
    // current month, and its first key proves it.
    ASSERT_TRUE(loaded->currMonth.has_value());
    EXPECT_EQ(loaded->currMonth->attendanceRecords.firstKey(), "2026-03-02");
    // The current month and year given explicitly count as the current month.
    w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(200, json(march)));
    ASSERT_TRUE(w.run(AttendanceGetEmployeeHistory{3, 2026}, [](const FeatureState& s) {
        const AttendanceLoaded* l = loadedOf(s.employeeHistoryState);
        return l && l->employeeHistory->statusCounts.absent == 1;
    }));
    const auto sent = w.requestsTo(AttendanceWorld::kMonthPath);
    ASSERT_EQ(sent.size(), 3u);
    // Requests 0 and 2 are for the current month, once by default and once as 3 and 2026, and
    // neither carries a query. Request 1 names another year and does.
    for (int i : {0, 2}) {
        EXPECT_EQ(parse(sent[i].body).value("ver").toString(), "v5");
        EXPECT_FALSE(parse(sent[i].body).contains("query")) << i;
    }
    EXPECT_EQ(parse(sent[1].body).value("query").toString(), "?month=3&year=2025");
    EXPECT_EQ(parse(sent[1].body).value("ver").toString(), "v5");

    // A failed month keeps what was loaded; a reset forgets the months but not the month number.
    w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(503, "{}"));
    ASSERT_TRUE(w.run(AttendanceGetEmployeeHistory{2, 2026}, [](const FeatureState& s) {
        return errorOf(s.employeeHistoryState) != nullptr;
    }));
    EXPECT_TRUE(w.bloc->lastEmployeeHistory().has_value());
    // The selected month follows the request and not its success: February failed and is still
    // selected, and the reset below leaves it so.
    EXPECT_EQ(w.bloc->selectedMonth(), 2);
    ASSERT_TRUE(w.run(AttendanceResetBloc{}, [](const FeatureState& s) { return s == FeatureState{}; }));
    EXPECT_FALSE(w.bloc->lastEmployeeHistory().has_value());
    EXPECT_FALSE(w.bloc->currMonthHistory().has_value());
    EXPECT_EQ(w.bloc->selectedMonth(), 2);
}

TEST(AttendanceStateTest, TextFormsNameTheFormsAndLeaveOutPeople) {
    AttendanceLoaded loaded;
    loaded.hasReachedMax = true;
    AttendanceRecordEntity record;
    record.userDetails.name = QStringLiteral("Secret Name");
    record.userDetails.email = QStringLiteral("secret@example.com");
    loaded.history = QList<AttendanceRecordEntity>{record};
    // The three parts take different forms, so one text covers initial, loaded and error; the
    // first is historyState, as the expected start of the text shows.
    const FeatureState state{AttendanceInitial{}, loaded, AttendanceError{{{"en", "Down"}}, "wifi-off", false}};
    const QString text = describe(state);
    EXPECT_TRUE(text.startsWith("FeatureState(historyState: AttendanceState.initial()"));
    EXPECT_TRUE(text.contains("AttendanceState.loaded(hasReachedMax: true"));
    EXPECT_TRUE(text.contains("AttendanceState.error(message: "));
    // The loaded part holds a record with a name and an email, so this fails if the text ever
    // prints the people in its list.
    EXPECT_FALSE(text.contains("Secret") || text.contains("secret@"));
    EXPECT_EQ(describe(AttendanceEvent(AttendanceGetEmployeeHistory{3, 2025})),
              "AttendanceEvent.getEmployeeAttendanceHistory(month: 3, year: 2025)");
    EXPECT_EQ(describe(AttendanceEvent(AttendanceResetBloc{})), "AttendanceEvent.resetBloc()");
}

}  // namespace
