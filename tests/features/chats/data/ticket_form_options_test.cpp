#include "features/chats/application/ticket_form_options.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "features/attendance/api/attendance_data_source.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"
#include "support/await.h"

namespace {

using test_support::await;

// The far side of the attendance calls: today's records as given, or a failure.
class GivenAttendance final : public AttendanceDataSource {
public:
    explicit GivenAttendance(QList<AttendanceRecord> records, bool fails = false)
        : records_(std::move(records)), fails_(fails) {}
    QCoro::Task<AttendanceHistoryResponse> getAttendanceHistory(ApiPaginationParams params) override {
        // Noted before the failure is thrown, so a failing call leaves its query behind too.
        asked << params.query;
        // Thrown inside a coroutine, so it surfaces where the task is awaited and not at the call.
        if (fails_) throw std::runtime_error("unreachable");
        AttendanceHistoryResponse page;
        page.attendances = records_;
        co_return page;
    }
    QCoro::Task<EmployeeAttendanceHistoryModel> getEmployeeAttendanceHistory(std::optional<QJsonObject>) override {
        co_return EmployeeAttendanceHistoryModel{};
    }
    QStringList asked;

private:
    QList<AttendanceRecord> records_;
    bool fails_;
};

AttendanceRecord recordOf(qint64 userId, const QString& name) {
    AttendanceRecord record;
    record.userId = userId;
    record.userDetails.name = name;
    return record;
}

TEST(TicketFormOptionsTest, TodaysAttendeesAreOfferedOnceEachInTheirFirstRecordsOrder) {
    // User 7 appears twice under different names. The records 7, 3, 7 become Sara (7) and Omar
    // (3): the first record decides both the name and the place.
    auto attendance = std::make_shared<GivenAttendance>(
        QList<AttendanceRecord>{recordOf(7, "Sara"), recordOf(3, "Omar"), recordOf(7, "Sara (again)")});
    TicketFormOptions options(nullptr, attendance);
    const Result<QList<TicketReporter>> reporters = await(options.todaysReporters());
    ASSERT_TRUE(reporters.has_value());
    EXPECT_EQ(*reporters, (QList<TicketReporter>{{"Sara", 7}, {"Omar", 3}}));
    EXPECT_EQ(attendance->asked, QStringList{QStringLiteral("?per_page=20&today=1")});
}

TEST(TicketFormOptionsTest, NoSourceOffersNoOneAndAFailureIsTheResultsFailure) {
    // A missing source is a success with an empty list, whereas a source that throws gives a
    // Result without a value.
    EXPECT_EQ(await(TicketFormOptions(nullptr, nullptr).todaysReporters()), QList<TicketReporter>{});
    TicketFormOptions failing(nullptr, std::make_shared<GivenAttendance>(QList<AttendanceRecord>{}, true));
    EXPECT_FALSE(await(failing.todaysReporters()).has_value());
}

}  // namespace
