/*
 * Runs the program's attendance repository and data source over HTTP against the development
 * tenant. Expected values come from the tenant's own attendance module, which the tests read
 * directly through a pointer while the same data travels through the client. A device must be
 * bound to a store or signed in before it asks for anything, and the refusal cases show what
 * happens otherwise. The tenant's data moves with the real calendar, so counts are worked out from
 * today's date, and one test stops early when the employee has no work today. The last test
 * follows a QR token from the program's generator to the tenant's reader.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <algorithm>
#include <set>

#include "core/networking/http_delegate.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "features/attendance/data/datasources/attendance_remote_data_source.h"
#include "features/attendance/data/repositories/attendance_repoistory_impl.h"
#include "support/tenant/attendance_world.h"
#include "support/tenant/staff_client.h"

namespace {

using staff_pages::StaffClient;
using staff_pages::smallTenant;
using test_support::await;

// The program's attendance data source and repository against the development tenant.
class AttendanceTenantTest : public ::testing::Test {
protected:
    // The members are built in declaration order, each from those before it: the device talks to
    // the tenant, the source uses the device's client and snapshots, the repository wraps the
    // source. The cast gives null if the module is of another type.
    AttendanceTenantTest()
        : tenant(smallTenant()),
          device(tenant),
          source(std::make_shared<AttendanceRemoteDataSource>(device.client, device.snapshots)),
          repository(source),
          world(dynamic_cast<AttendanceWorld*>(tenant.module("attendance"))) {}

    // Pass nullopt for the first page and the previous answer's next-page URL after that. A
    // failure comes back inside the Result, so callers check has_value() first.
    Result<AttendanceHistoryEntity> page(std::optional<QString> next, const QString& query) {
        return await(repository.getAttendanceHistory(ApiPaginationParams{std::move(next), query}));
    }
    // Without a body the tenant answers for the current month; another month goes in as {"query":
    // "?month=2&year=2026"}.
    Result<EmpAttendanceHist> month(std::optional<QJsonObject> body = std::nullopt) {
        return await(repository.getEmployeeAttendanceHistory(std::move(body)));
    }

    DevelopmentTenant tenant;
    StaffClient device;
    std::shared_ptr<AttendanceRemoteDataSource> source;
    AttendanceRepoistoryImpl repository;
    // Borrowed from the tenant, which owns the module; valid as long as the tenant lives.
    AttendanceWorld* world;
    // Starts at the real present, because the tenant's shifts are laid around today's date; with a
    // fixed date the lookups for today would miss them.
    ManualClock clock{QDateTime::currentDateTime()};
};

TEST_F(AttendanceTenantTest, HistoryPagesThroughEveryCheckInNewestFirstWithoutRepeats) {
    // Binding the store without a signed-in employee is enough for the history of all people.
    device.bindStore();
    int checkIns = 0;
    // A shift without a start has no check-in, so it is not part of the total the history reports.
    for (const AttendanceWorld::Person& person : world->people())
        for (const AttendanceWorld::Shift& shift : world->shiftsOf(person.userId)) checkIns += shift.start ? 1 : 0;

    const Result<AttendanceHistoryEntity> first = page(std::nullopt, QStringLiteral("?per_page=12&today=0"));
    ASSERT_TRUE(first.has_value()) << first.error().en.toStdString();
    ASSERT_EQ(first->attendances->size(), 12);
    EXPECT_EQ(first->pagination.total, checkIns);
    ASSERT_TRUE(first->pagination.nextPageUrl.has_value());
    const Result<AttendanceHistoryEntity> second = page(first->pagination.nextPageUrl, QStringLiteral("?per_page=12&today=0"));
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->pagination.currentPage, 2);

    // Both pages are joined so that order and repeats are also checked across the border, between
    // records 11 and 12.
    std::vector<AttendanceRecordEntity> all(first->attendances->begin(), first->attendances->end());
    all.insert(all.end(), second->attendances->begin(), second->attendances->end());
    std::set<std::pair<qint64, qint64>> seen;
    for (std::size_t i = 0; i < all.size(); ++i) {
        // One person appears on many days, so a record is known by user and start time together;
        // insert() reports false for a pair already seen.
        EXPECT_TRUE(seen.insert({all[i].userId, all[i].start.toMSecsSinceEpoch()}).second) << "a record repeats";
        if (i > 0) {
            // Equal starts are allowed, as two people can check in at the same moment.
            EXPECT_GE(all[i - 1].start, all[i].start) << "not newest first at " << i;
        }
        EXPECT_FALSE(all[i].userDetails.name.isEmpty());
        EXPECT_TRUE(all[i].status == u"on time" || all[i].status == u"late") << all[i].status.toStdString();
    }
}

TEST_F(AttendanceTenantTest, ActiveAttendanceIsWhoIsInTodayAndAnEndedShiftLeavesIt) {
    ASSERT_TRUE(device.signIn(DevelopmentTenant::employee()));
    std::set<qint64> expected;
    for (const AttendanceWorld::Shift& shift : world->activeToday()) expected.insert(shift.userId);
    // With nobody in, the comparison below would hold for two empty sets and prove nothing.
    ASSERT_FALSE(expected.empty());

    // The same endpoint serves both lists: today=1 asks for open attendances, today=0 for the
    // history.
    const Result<AttendanceHistoryEntity> active = page(std::nullopt, QStringLiteral("?per_page=20&today=1"));
    ASSERT_TRUE(active.has_value()) << active.error().en.toStdString();
    std::set<qint64> shown;
    for (const AttendanceRecordEntity& record : *active->attendances) {
        shown.insert(record.userId);
        EXPECT_EQ(record.date.date(), QDate::currentDate());
        // An open attendance has no end yet, so its working hours are shown as a placeholder.
        EXPECT_FALSE(record.end.has_value());
        EXPECT_EQ(record.workingHours, u"--");
    }
    EXPECT_EQ(shown, expected);

    // The employee ends the open attendance: it leaves the active list and the month shows its end.
    if (!expected.contains(9)) GTEST_SKIP() << "no work for the employee today (a day off or a holiday)";
    // User 9 is the signed-in employee. The request carries no id, so the tenant has to know the
    // person from the sign-in.
    const HttpResponse ended = await(device.client->post(Env::EmployeeAttendanceEnd(), RestCallOptions{}));
    EXPECT_EQ(ended.statusCode, 200);
    const Result<AttendanceHistoryEntity> after = page(std::nullopt, QStringLiteral("?per_page=20&today=1"));
    ASSERT_TRUE(after.has_value());
    for (const AttendanceRecordEntity& record : *after->attendances) EXPECT_NE(record.userId, 9);
    const Result<EmpAttendanceHist> mine = month();
    ASSERT_TRUE(mine.has_value());
    const DayRecord* today = mine->todayRecord(clock);
    // The record is a pointer that may be null, so the test must stop here before it is used.
    ASSERT_NE(today, nullptr);
    EXPECT_TRUE(today->noOpenShifts());
    EXPECT_EQ(mine->openShiftBaseAtt(clock), nullptr);
    // The tenant keeps its own tally, which shows that the request ended one attendance.
    EXPECT_EQ(tenant.module("attendance")->records().value("ended").toInt(), 1);
}

TEST_F(AttendanceTenantTest, TheEmployeesMonthsHoldEveryStatusAndTodaysOpenShift) {
    ASSERT_TRUE(device.signIn(DevelopmentTenant::employee()));
    const QDate now = QDate::currentDate();
    const Result<EmpAttendanceHist> current = month();
    ASSERT_TRUE(current.has_value()) << current.error().en.toStdString();
    // The current month has one record for each day up to today: on the 17th there are 17. The ISO
    // keys sort by date, so the last key is today.
    EXPECT_EQ(current->attendanceRecords.size(), now.day());
    EXPECT_EQ(current->attendanceRecords.lastKey(), now.toString(Qt::ISODate));
    // On a day off or a holiday the employee is not among the active, so the expected answer is
    // worked out, not fixed at true.
    const bool working = !world->activeToday().empty() &&
                         std::ranges::any_of(world->activeToday(), [](const AttendanceWorld::Shift& s) { return s.userId == 9; });
    EXPECT_EQ(current->todayHasAttendance(clock), working);
    if (working) {
        EXPECT_NE(current->openShiftBaseAtt(clock), nullptr);
    }

    // A whole month before: every day status counted, holidays named in both languages.
    const QDate before = now.addMonths(-1);
    const Result<EmpAttendanceHist> last =
        month(QJsonObject{{"query", QStringLiteral("?month=%1&year=%2").arg(before.month()).arg(before.year())}});
    ASSERT_TRUE(last.has_value()) << last.error().en.toStdString();
    EXPECT_EQ(last->attendanceRecords.size(), before.daysInMonth());
    const StatusCounts& counts = last->statusCounts;
    EXPECT_GT(counts.complete, 0);
    EXPECT_GT(counts.incomplete, 0);
    EXPECT_GT(counts.absent, 0);
    EXPECT_GT(counts.missingCheckout, 0);
    EXPECT_GT(counts.timeOff, 0);
    // The month holds exactly one holiday, while the other statuses need only occur.
    EXPECT_EQ(counts.holiday, 1);
    std::set<QString> statuses;
    for (const DayRecord& day : last->attendanceRecords) {
        // A missing status enters the set as an empty string, so it makes the comparison below
        // fail and is not passed over.
        for (const BaseAttendanceRecord& record : day.attendanceRecords)
            if (const auto* fixed = std::get_if<FixedAttendance>(&commonOf(record).attendance)) statuses.insert(fixed->status.value_or(""));
        if (day.isHoliday()) {
            ASSERT_TRUE(day.holiday.has_value());
            EXPECT_FALSE(day.holiday->name.value("ar").isEmpty());
        }
    }
    // Equality asks for all three statuses and no fourth.
    EXPECT_EQ(statuses, (std::set<QString>{"on-time", "late", "absent"}));

    // A month that has not come yet has no days.
    const QDate next = now.addMonths(1);
    const Result<EmpAttendanceHist> future =
        month(QJsonObject{{"query", QStringLiteral("?month=%1&year=%2").arg(next.month()).arg(next.year())}});
    ASSERT_TRUE(future.has_value());
    EXPECT_TRUE(future->attendanceRecords.isEmpty());
}

// What the tenant refuses, in both languages, with the status a real server answers.
TEST_F(AttendanceTenantTest, RefusalsCarryTheirStatusAndBothLanguages) {
    // The function in "as" brings a new client into the state to be refused. An empty "en" means
    // the English text is not compared.
    struct Case {
        const char* name;
        std::function<void(StaffClient&)> as;
        QString path;
        QJsonObject body;
        bool locationToken;
        int status;
        QString en;
    };
    // The first two cases bind the store and then replace just the token, so the 401 can come from
    // nothing else. The third keeps a good token and names another location in the body, which
    // gives 422.
    const std::vector<Case> cases{
        {"no token", [](StaffClient& c) { c.bindStore(); c.http->setLocationToken(std::nullopt); }, Env::AttendanceHist(), {}, true, 401, {}},
        {"a token the tenant never gave", [](StaffClient& c) { c.bindStore(); c.http->setLocationToken(QStringLiteral("loc-forged")); },
         Env::AttendanceHist(), {}, true, 401, {}},
        {"another location", [](StaffClient& c) { c.bindStore(); }, Env::AttendanceHist(), {{"location_id", 99}}, true, 422,
         "The selected location is invalid."},
        {"a month without a signed-in employee", [](StaffClient& c) { c.bindStore(); }, Env::EmployeeAttendanceHistory(), {}, false,
         403, "Sign in as an employee to see your attendance."},
        {"month 13", [](StaffClient& c) { c.signIn(DevelopmentTenant::employee()); }, Env::EmployeeAttendanceHistory(),
         {{"query", "?month=13&year=2026"}}, false, 422, "The selected month is invalid."},
        {"ending with nothing open", [](StaffClient& c) { c.signIn(DevelopmentTenant::cashier()); }, Env::EmployeeAttendanceEnd(), {},
         false, 422, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new client for each case keeps one case's token or sign-in out of the next; the tenant
        // itself is shared.
        StaffClient caller(tenant);
        c.as(caller);
        if (QString(c.name) == u"ending with nothing open") {
            // The cashier's open shift is ended first, so the second end has nothing left.
            try {
                // This may be refused if the cashier has no open shift today. Nothing is open
                // afterwards either way, so the exception is dropped.
                await(caller.client->post(Env::EmployeeAttendanceEnd(), RestCallOptions{}));
            } catch (const RestClientException&) {
            }
        }
        RestCallOptions options;
        options.body = c.body;
        options.useLocationToken = c.locationToken;
        try {
            await(caller.client->post(c.path, std::move(options)));
            // Reached when the post does not throw, which means the tenant let the request
            // through.
            ADD_FAILURE() << "accepted";
        } catch (const RestClientException& e) {
            // An error without an HTTP status counts as 0 and so matches no case.
            EXPECT_EQ(e.statusCode.value_or(0), c.status);
            if (c.status != 401) {
                EXPECT_FALSE(e.message.ar.isEmpty());
                // The Arabic text must differ from the English one, so a message copied into both
                // fields fails.
                EXPECT_NE(e.message.ar, e.message.en);
            }
            if (!c.en.isEmpty()) {
                EXPECT_EQ(e.message.en, c.en);
            }
        }
    }
}

TEST_F(AttendanceTenantTest, AQrTokenOfTheProgramReadsAsTheBoundLocationAndItsTime) {
    ASSERT_TRUE(device.signIn(DevelopmentTenant::employee(), DeviceMode::locationPersonal));
    // The time source answers at once with the present UTC time. The key has to be the one the
    // tenant reads with, or the token below would not decode.
    AttendanceQrTokenService service(
        []() -> QCoro::Task<std::expected<QDateTime, AccurateTimeUnavailable>> { co_return QDateTime::currentDateTimeUtc(); },
        device.snapshots, SecureEncryptionHelper(Env::qrKey()), clock);
    const auto token = await(service.generate());
    ASSERT_TRUE(token.has_value());

    const std::optional<AttendanceWorld::QrReading> reading = world->decodeAttendanceQr(token->token);
    ASSERT_TRUE(reading.has_value());
    EXPECT_EQ(reading->locationId, DevelopmentTenant::kLocationId);
    EXPECT_LE(std::abs(reading->issuedAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
    // The decoded time must equal the issued one exactly; the 60 seconds above just allow for the
    // time the test takes.
    EXPECT_EQ(reading->issuedAt, token->issuedAt);

    // The control endpoint answers the same; a token changed on the way does not read.
    StaffClient control(tenant);
    RestCallOptions ask;
    // This client is neither bound nor signed in, so the request is marked central and carries
    // nothing but the QR token.
    ask.isCentral = true;
    ask.body = QJsonObject{{"token", token->token}};
    const HttpResponse answer = await(control.client->post(QStringLiteral("_dev/decode_attendance_qr"), ask));
    const QJsonObject read = answer.data.toObject();
    EXPECT_EQ(read.value("location_id").toInteger(), DevelopmentTenant::kLocationId);
    EXPECT_TRUE(read.value("valid").toBool());
    QString forged = token->token;
    // Swaps one character for a different one in every case: A becomes B, anything else becomes A.
    // Always writing A would change nothing where an A already stood.
    forged[4] = forged[4] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(world->decodeAttendanceQr(forged).has_value());
    EXPECT_FALSE(world->decodeAttendanceQr(QStringLiteral("not a token")).has_value());
    // The direct reading and the one through the endpoint count; the two failed attempts do not.
    EXPECT_EQ(world->records().value("qr_decoded").toInt(), 2);
}

}  // namespace
