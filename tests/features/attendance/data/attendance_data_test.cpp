/*
 * Follows attendance answers from JSON through models to entities, and from HTTP request to
 * Failure. The model tests need no server: they feed composed JSON to fromMap and then toEntity,
 * which separates decoding errors from conversion errors. The source tests sign in through
 * AttendanceWorld, queue an answer, make a call and inspect the request the server recorded. The
 * last test sends malformed answers through the repository, and list answers also through the
 * bloc, to show that both report them as failures.
 */
#include <gtest/gtest.h>

#include "core/helpers/json_read.h"
#include "features/attendance/attendance_world.h"
#include "features/attendance/data/models/attendance_to_entity.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "support/await.h"
#include "support/log_capture.h"

using namespace attendance_test;

namespace {

EmployeeAttendanceHistoryModel decodeMonth(const QJsonObject& json) { return EmployeeAttendanceHistoryModel::fromMap(json); }

// A flexible record has no slot, so its place in the day depends on the attendance's own start.
QJsonObject flexibleRecord(qint64 id, const QString& start) {
    return QJsonObject{{"type", "flexible"}, {"attendance", attendanceJson("flexible", id, start)}, {"breaks", QJsonArray()}};
}

// Reduces results of different value types to one optional error, so the list and the month can
// share the same checks.
template <class T>
std::optional<Failure> failureOf(const Result<T>& result) {
    return result ? std::nullopt : std::optional(result.error());
}

// Gives the ids in stored order, so a comparison checks the sorting and not just the contents.
QList<qint64> idsOf(const DayRecord& day) {
    QList<qint64> ids;
    for (const BaseAttendanceRecord& r : day.attendanceRecords) ids.append(commonOf(r).att().id);
    return ids;
}

// Checks which departures from the expected shape are accepted with a default and which are
// refused: missing holidays and counts pass, while unknown record types and missing required
// members throw.
TEST(AttendanceModelsTest, HooksDefaultsAndTheExactTypeChoice) {
    // A month without days, a day without a holiday, a count left out.
    const auto empty = decodeMonth(monthJson({}, {{"complete", "2"}, {"time-off", QJsonValue::Null}}));
    EXPECT_TRUE(empty.attendanceRecords.isEmpty());
    // The count came as the text "2"; numbers in text form are read too.
    EXPECT_EQ(empty.statusCounts.complete, 2);
    // Null and a missing member both count as 0: time-off was sent as null and holiday was not
    // sent.
    EXPECT_EQ(empty.statusCounts.timeOff, 0);
    EXPECT_EQ(empty.statusCounts.holiday, 0);

    QJsonObject day = dayJson(QJsonArray{});
    const auto month = decodeMonth(monthJson({{"2026-03-02", day}}));
    // dayJson sends the holiday as an empty list, which reads as no holiday.
    EXPECT_FALSE(month.attendanceRecords.first().holiday.has_value());
    day.remove("holiday");
    EXPECT_FALSE(decodeMonth(monthJson({{"2026-03-02", day}})).attendanceRecords.first().holiday.has_value());
    day.insert("holiday", QJsonObject{{"id", 3}, {"name", QJsonObject{{"en", "Eid"}, {"ar", "عيد"}}}, {"start", "a"}, {"end", "b"}});
    EXPECT_EQ(decodeMonth(monthJson({{"2026-03-02", day}})).attendanceRecords.first().holiday->name.value("en"), "Eid");

    // "type" is compared exactly; "ad-hoc" picks the ad-hoc kinds.
    const QJsonObject adhoc{{"type", "ad-hoc"}, {"attendance", attendanceJson("ad-hoc", 1, "2026-03-02T08:00:00Z")}};
    EXPECT_TRUE(std::holds_alternative<AdhocAttendanceRecordModel>(attendanceRecordFromMap(adhoc)));
    EXPECT_TRUE(std::holds_alternative<AdHocAttendanceModel>(
        std::get<AdhocAttendanceRecordModel>(attendanceRecordFromMap(adhoc)).attendance));
    // Three ways to miss the exact match: wrong letter case, no member at all, and a number
    // instead of a text. Both the record and the schedule decoder must refuse each.
    for (const QJsonValue& type : {QJsonValue("Fixed"), QJsonValue(QJsonValue::Undefined), QJsonValue(1)}) {
        QJsonObject bad = fixedRecordJson(attendanceJson("fixed", 1, {}));
        // The member is removed rather than set to undefined, so the decoder meets a key that is
        // really missing.
        if (type.isUndefined()) bad.remove("type");
        else bad.insert("type", type);
        EXPECT_THROW(attendanceRecordFromMap(bad), JsonReadError);
        QJsonObject schedule{{"id", 1}, {"name", QJsonObject{{"en", "S"}}}, {"grace_period_minutes", 5}};
        if (!type.isUndefined()) schedule.insert("type", type);
        EXPECT_THROW(scheduleFromMap(schedule), JsonReadError);
    }
    try {
        attendanceRecordFromMap(QJsonObject{{"type", "Fixed"}});
    } catch (const JsonReadError& e) {
        // The message names the model and the value received, which is what makes a decoding error
        // in the log traceable.
        EXPECT_NE(std::string(e.what()).find("BaseAttendanceRecordModel"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Fixed"), std::string::npos);
    }

    // A page without "pagination" and a month without "status_counts" do not decode.
    EXPECT_THROW(AttendanceHistoryResponse::fromMap(QJsonObject{{"attendances", QJsonArray()}}), JsonReadError);
    // Two cases: the first page lacks the member, this one carries it as null. Neither is replaced
    // by a default.
    EXPECT_THROW(AttendanceHistoryResponse::fromMap(QJsonObject{{"pagination", QJsonValue::Null}}), JsonReadError);
    QJsonObject noCounts = monthJson({});
    noCounts.remove("status_counts");
    EXPECT_THROW(decodeMonth(noCounts), JsonReadError);
    // A day key that is no date does not convert.
    EXPECT_THROW(toEntity(decodeMonth(monthJson({{"2026-3-2", dayJson({})}}))), AttendanceFormatError);
}

TEST(AttendanceModelsTest, LocationRecordsTakeTheirDefaultsAndWorkingHours) {
    const auto page = AttendanceHistoryResponse::fromMap(parse(listPage({
        recordJson(1, "2026-03-02 09:00:00", "2026-03-02 17:30:00"),
        recordJson(2, "2026-03-02T09:00:00Z"),
        recordJson(3, "2026-03-02T17:00:00Z", "2026-03-02T09:00:00Z", "late"),
    })));
    const AttendanceHistoryEntity entity = toEntity(page);
    ASSERT_EQ(entity.attendances->size(), 3);
    // From 09:00 to 17:30 is 8 hours 30 minutes.
    EXPECT_EQ(entity.attendances->at(0).workingHours, "08:30");
    // The record was sent without a status, so this is the default.
    EXPECT_EQ(entity.attendances->at(0).status, "attended");
    // Without an end there is no duration, and the placeholder is shown instead of 00:00.
    EXPECT_EQ(entity.attendances->at(1).workingHours, "--");
    EXPECT_EQ(entity.attendances->at(2).workingHours, "--");  // an end before its start
    EXPECT_EQ(entity.attendances->at(2).status, "late");
    // Hours do not wrap at 24: 125 hours stay 125:00 instead of becoming five days and 05:00.
    EXPECT_EQ(AttendanceRecordEntity::workingHoursOf(QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
                                                     QDateTime::fromSecsSinceEpoch(125 * 3600, Qt::UTC)),
              "125:00");
    // A page without the list leaves it unset, which callers can tell apart from an empty list.
    EXPECT_FALSE(toEntity(AttendanceHistoryResponse::fromMap(parse(json({{"pagination", pagination()}})))).attendances);
    // The text start also spoils the derived date, so the conversion meets two values it cannot
    // parse.
    QJsonObject bad = recordJson(4, "yesterday");
    EXPECT_THROW(toEntity(AttendanceRecord::fromMap(bad)), AttendanceFormatError);
}

// The sort key is the slot's start if there is a slot, otherwise the time of the check-in. Records
// without a readable key go first, and the sort must be stable.
TEST(AttendanceModelsTest, ADaysRecordsAreOrderedByTheirStart) {
    const QJsonArray records{
        fixedRecordJson(attendanceJson("fixed", 1, "2026-03-02T07:00:00"), "13:00:00"),  // by the slot, not the check-in
        flexibleRecord(2, "2026-03-02T10:00:00"),
        fixedRecordJson(attendanceJson("fixed", 3, {}), QString()),  // no start at all: first
        fixedRecordJson(attendanceJson("fixed", 4, {}), "08:30"),     // "HH:mm" orders like "HH:mm:ss"
        fixedRecordJson(attendanceJson("fixed", 5, {}), "soon"),      // unreadable: first
        flexibleRecord(6, "2026-03-02T10:00:00"),                     // equal starts keep their order
    };
    const EmpAttendanceHist month = toEntity(decodeMonth(monthJson({{"2026-03-02", dayJson(records)}})));
    const DayRecord& day = month.attendanceRecords.value("2026-03-02");
    // The keys are none for 3, unreadable for 5, 08:30 for 4, 10:00 for 2 and 6, and 13:00 for 1.
    // Records 3 and 5, like 2 and 6, keep their input order. Sorting by check-in would have put 1,
    // at 07:00, before 4.
    EXPECT_EQ(idsOf(day), (QList<qint64>{3, 5, 4, 2, 6, 1}));
    // The conversion gives the record its date from the day key, as local midnight.
    EXPECT_EQ(commonOf(day.attendanceRecords.first()).date, QDate(2026, 3, 2).startOfDay());
}

// Signs in on the default store device before each test, so requests have a tenant and a location
// token.
class AttendanceSourceTest : public ::testing::Test {
protected:
    void SetUp() override { w.signIn(); }
    AttendanceWorld w;
};

TEST_F(AttendanceSourceTest, PagesPostTheirQueryToTheRightAddressWithTheLocationToken) {
    // The answer has to be queued before the call, since the request is sent while the call is
    // awaited.
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({recordJson(1, "2026-03-02T09:00:00Z")})));
    // No address means the first page, which uses the fixed path and carries the query in the
    // body.
    const auto first = test_support::await(w.remote->getAttendanceHistory({std::nullopt, "?per_page=10&today=1"}));
    EXPECT_EQ(first.attendances->size(), 1);
    auto sent = w.requestsTo(AttendanceWorld::kHistoryPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(parse(sent[0].body).value("query").toString(), "?per_page=10&today=1");
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer loc-4");
    // On the first page nothing goes into the address, so the query cannot arrive twice.
    EXPECT_TRUE(sent[0].query.isEmpty());

    // Page 2: the next-page address with the query appended, no query in the body.
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({})));
    test_support::await(w.remote->getAttendanceHistory(
        {tenantUrl(Env::AttendanceHist() + QStringLiteral("?page=2")), "?per_page=10&today=1"}));
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({})));
    // An address without a query of its own, to check that the first separator is then a question
    // mark and not an ampersand.
    test_support::await(w.remote->getAttendanceHistory({tenantUrl(Env::AttendanceHist()), "?per_page=10&today=1"}));
    sent = w.requestsTo(AttendanceWorld::kHistoryPath);
    ASSERT_EQ(sent.size(), 3u);
    // The address ends in ?page=2 and the query starts with its own question mark, which has to
    // turn into an ampersand; a plain join would give page=2?per_page=10.
    EXPECT_EQ(sent[1].query, "page=2&per_page=10&today=1");
    EXPECT_FALSE(parse(sent[1].body).contains("query"));
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer loc-4");
    EXPECT_EQ(sent[2].query, "per_page=10&today=1");
}

// The location lists carry the location token on a bound device. A personal device has none: its
// lists go with the user's token, never without a token (the tenant's 401 would sign the user out).
TEST(AttendanceSourceModesTest, TheLocationListsGoWithTheTokenTheDeviceHolds) {
    struct Case {
        DeviceMode mode;
        QString bearer;
    };
    // The two bound modes expect the location token and the personal one the user's token.
    for (const Case& c : {Case{DeviceMode::store, "Bearer loc-4"}, Case{DeviceMode::locationPersonal, "Bearer loc-4"},
                          Case{DeviceMode::personal, "Bearer user-5"}}) {
        SCOPED_TRACE(device_mode::name(c.mode).toStdString());
        // A new world for each mode, so neither tokens nor recorded requests carry over.
        AttendanceWorld w;
        w.signIn(c.mode);
        // Set in the bound modes too, so the location token has to win over a user token that is
        // present. In personal mode it gives the header a known value.
        w.world.http->setUserToken(QStringLiteral("user-5"));
        // Both forms of the list query are sent, today's list and the history, as the choice of
        // token must not depend on it.
        for (const char* query : {"?per_page=10&today=1", "?per_page=12&today=0"}) {
            w.world.server.onNext("POST", AttendanceWorld::kHistoryPath, answer(200, listPage({})));
            const auto page = test_support::await(w.repository->getAttendanceHistory({std::nullopt, query}));
            EXPECT_TRUE(page.has_value());
        }
        const auto sent = w.requestsTo(AttendanceWorld::kHistoryPath);
        // Makes sure both requests were sent; the loop below would pass on an empty list.
        ASSERT_EQ(sent.size(), 2u);
        for (const auto& request : sent) EXPECT_EQ(request.header("Authorization"), c.bearer);
    }
}

TEST_F(AttendanceSourceTest, TheMonthPostsItsQueryWithTheVersion) {
    // One answer for each of the three calls below.
    for (int i = 0; i < 3; ++i)
        w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(200, json(monthJson({}))));
    // Without parameters a body is still sent, holding the default version and no query.
    test_support::await(w.remote->getEmployeeAttendanceHistory(std::nullopt));
    test_support::await(w.remote->getEmployeeAttendanceHistory(QJsonObject{{"query", "?month=3&year=2025"}}));
    // A version given by the caller is kept and not overwritten by the default.
    test_support::await(w.remote->getEmployeeAttendanceHistory(QJsonObject{{"ver", "v4"}}));
    const auto sent = w.requestsTo(AttendanceWorld::kMonthPath);
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(parse(sent[0].body).value("ver").toString(), "v5");
    EXPECT_FALSE(parse(sent[0].body).contains("query"));
    EXPECT_EQ(parse(sent[1].body).value("query").toString(), "?month=3&year=2025");
    EXPECT_EQ(parse(sent[1].body).value("ver").toString(), "v5");
    EXPECT_EQ(parse(sent[2].body).value("ver").toString(), "v4");
}

TEST_F(AttendanceSourceTest, TheRepositoryTurnsFailuresAndUndecodableAnswersIntoFailures) {
    // A refusal with a readable message: the server's own text must reach the Failure instead of a
    // general one.
    w.world.server.onNext("POST", AttendanceWorld::kHistoryPath,
                          answer(422, json({{"message", QJsonObject{{"en", "Not allowed"}, {"ar", "غير مسموح"}}}})));
    const auto refused = test_support::await(w.repository->getAttendanceHistory({std::nullopt, "?per_page=12&today=0"}));
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().en, "Not allowed");

    LogCapture log;
    // Status 200, but without status_counts, so the transport succeeds and the decoding fails.
    w.world.server.onNext("POST", AttendanceWorld::kMonthPath, answer(200, json({{"status", "success"}})));
    const auto undecodable = test_support::await(w.repository->getEmployeeAttendanceHistory(std::nullopt));
    ASSERT_FALSE(undecodable.has_value());
    // The fixed Failure says nothing about the cause; that goes to the log, which is checked
    // below.
    EXPECT_EQ(undecodable.error(), AttendanceRepoistoryImpl::undecodable());
    EXPECT_EQ(AttendanceBloc::errorOf(undecodable.error()).isError, false);
    EXPECT_FALSE(log.messages(LoggerLevel::error).isEmpty());
}

// Every malformed answer, of either list, ends as the server-error Failure of the repository and
// as the holder's error state: none escapes as an exception. A date that does not parse is a
// decoding error like any other.
TEST_F(AttendanceSourceTest, MalformedAnswersEndAsFailuresNeverAsExceptions) {
    // The thrown AttendanceFormatError must also count as a JsonReadError, since code that catches
    // decoding errors relies on that to cover bad dates.
    EXPECT_THROW(attendance_time::parseDateTime(QStringLiteral("soon")), JsonReadError);
    QJsonObject badStart = recordJson(1, "2026-03-02T09:00:00Z");
    badStart["start"] = "yesterday";
    QJsonObject badEnd = recordJson(1, "2026-03-02T09:00:00Z", "2026-03-02T17:00:00Z");
    // Has the right shape but an impossible month, day and hour, so a check of the pattern alone
    // would let it through.
    badEnd["end"] = "2026-13-45T99:00:00";
    QJsonObject badDate = recordJson(1, "2026-03-02T09:00:00Z");
    // Month and day lack their leading zeros, which the yyyy-MM-dd form requires.
    badDate["date"] = "2026-3-2";
    QJsonObject noUser = recordJson(1, "2026-03-02T09:00:00Z");
    noUser.remove("user_details");
    struct Case {
        const char* name;
        QString path;
        QByteArray body;
    };
    // The cases fail at different depths: the text is not JSON, the root is not an object, a
    // member has the wrong type, a required member is missing, or a value fails only on conversion
    // to an entity.
    const std::vector<Case> cases = {
        {"a start that is no date-time", AttendanceWorld::kHistoryPath, listPage({badStart})},
        {"an end that is no date-time", AttendanceWorld::kHistoryPath, listPage({badEnd})},
        {"a date that is no date", AttendanceWorld::kHistoryPath, listPage({badDate})},
        {"a record without its user", AttendanceWorld::kHistoryPath, listPage({noUser})},
        {"records that are no list", AttendanceWorld::kHistoryPath, json({{"attendances", 5}, {"pagination", pagination()}})},
        {"a list answer", AttendanceWorld::kHistoryPath, "[1,2]"},
        {"a day key that is no date", AttendanceWorld::kMonthPath, json(monthJson({{"2026-3-2", dayJson({})}}))},
        {"a day that is no object", AttendanceWorld::kMonthPath, json(monthJson({{"2026-03-02", "closed"}}))},
        {"an unknown record type", AttendanceWorld::kMonthPath,
         json(monthJson({{"2026-03-02", dayJson({QJsonObject{{"type", "rotating"}}})}}))},
        {"a text answer", AttendanceWorld::kMonthPath, "not json"},
    };
    // Signs in again on the world from SetUp and creates the bloc that the list cases use.
    AttendanceBloc& bloc = w.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool history = c.path == AttendanceWorld::kHistoryPath;
        // This answer serves the direct repository call; the bloc below needs one of its own.
        w.world.server.onNext("POST", c.path, answer(200, c.body));
        const std::optional<Failure> failure =
            history ? failureOf(test_support::await(w.repository->getAttendanceHistory({std::nullopt, "?per_page=12&today=0"})))
                    : failureOf(test_support::await(w.repository->getEmployeeAttendanceHistory(std::nullopt)));
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->en, AttendanceRepoistoryImpl::undecodable().en);
        EXPECT_EQ(failure->ar, AttendanceRepoistoryImpl::undecodable().ar);
        // Only list answers continue to the bloc; for month answers the check ends at the
        // repository.
        if (!history) continue;
        // The error of the previous case has to be cleared first, or the wait for an error below
        // would succeed at once without a new request.
        bloc.add(AttendanceResetBloc{});
        ASSERT_TRUE(test_support::waitUntil([&] { return errorOf(bloc.state().historyState) == nullptr; }));
        w.world.server.onNext("POST", c.path, answer(200, c.body));
        ASSERT_TRUE(w.run(AttendanceGetHistory{}, [](const FeatureState& s) { return errorOf(s.historyState) != nullptr; }));
        // The bloc must pass on the repository's own message, not one it makes up.
        EXPECT_EQ(errorOf(bloc.state().historyState)->message.value("en"), AttendanceRepoistoryImpl::undecodable().en);
    }
}

}  // namespace
