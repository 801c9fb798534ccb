/*
 * Takes gallery pictures of the single-employee attendance widgets for each theme and language
 * case. A made-up March 2026 feeds the sidebar, calendar grid and day panel, which stand side by
 * side in one row and share one clock. The sidebar also loads colleagues and a QR token, so the
 * test waits for both before a picture is taken. Each width is shot with an open shift, with a
 * closed one beside a holiday, and with an empty month.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>

#include "features/attendance/attendance_world.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/employee_month.h"
#include "features/attendance/qr_world.h"
#include "features/attendance/view/widgets/attendance_qr_card.h"
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"
#include "features/attendance/view/widgets/single/attendance_sidebar.h"
#include "features/attendance/view/widgets/single/day_detail_panel.h"
#include "features/attendance/view/widgets/single/live_shift_block.h"
#include "support/animations.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "support/posted_events.h"
#include "support/themed_window.h"

using namespace attendance_test;

namespace {

// Fixed in UTC; the records below convert it to local text.
const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC);

// March 2026: complete, absent, late, a holiday and an open flexible shift today.
EmpAttendanceHist march(bool openShift) {
    QMap<QString, DayRecord> days;
    const QDate first(2026, 3, 1);
    for (int d = 1; d <= 14; ++d) {
        const QDate day = first.addDays(d - 1);
        // The day number modulo six picks the status: day 1 is "absent", day 4 "time-off", day 6
        // "complete". The index stays within 0 to 5, so the array must keep six entries or the
        // modulo must change with it.
        const char* statuses[] = {"complete", "absent", "incomplete", "missing-checkout", "time-off", "late"};
        DayRecord record = dayOf({fixedRecord(day, localText(QDateTime(day, QTime(9, 0))), localText(QDateTime(day, QTime(17, 0))))},
                                 QString::fromLatin1(statuses[d % 6]));
        // Day 8 would be "incomplete" (8 % 6 = 2); the holiday replaces that status but leaves the
        // fixed record in place.
        if (d == 8) {
            record.status = QStringLiteral("holiday");
            record.holiday = Holiday{1, {{"en", "Founding Day"}, {"ar", "يوم التأسيس"}}, "2026-03-08", "2026-03-08"};
        }
        days.insert(attendance_time::dayKey(day), record);
    }
    // Uses the local date, as the day keys and the record texts are local too.
    const QDate today = kNow.toLocalTime().date();
    // The shift began three hours before now. Open, it has no end; otherwise it ends exactly now.
    // Its break began 600 seconds ago and has no end in either case.
    DayRecord todayRecord = dayOf({flexibleRecord(today, localText(kNow.addSecs(-3 * 3600)), openShift ? std::nullopt
                                                                                                    : std::optional<QString>(localText(kNow)),
                                                  1250, {Break{1, localText(kNow.addSecs(-600)), std::nullopt, std::nullopt}})},
                                  QStringLiteral("incomplete"));
    // Eight hours required (28800 s) and four hours already attended (14400 s).
    todayRecord.schedule = flexibleSchedule(28800, 14400);
    days.insert(attendance_time::dayKey(today), todayRecord);
    // The totals are set by hand and not tallied from the days: complete is 12, although the cycle
    // gives that status to days 6 and 12 alone.
    StatusCounts counts;
    counts.complete = 12;
    counts.absent = 2;
    counts.incomplete = 1;
    counts.holiday = 1;
    return monthWith(days, counts);
}

class EmployeeWidgetsGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    // Settles the window, runs the gallery checks and saves the picture under the stem. Problems
    // are reported without stopping, so the picture is still written for a look at what went
    // wrong. The return type must stay void for the ASSERT macros to compile.
    void shoot(QWidget& window, const GalleryCase& c, const QString& stem, QStringList data = {}) {
        test_support::finishAnimations(window);
        ASSERT_TRUE(test_support::drainPostedEvents());
        // These texts go with every shot, in addition to those the caller names.
        data << "Person 1" << "Person 2" << "Person 3" << "Cashier" << "Main Store";
        const QStringList problems = test_support::galleryProblems(window, c.picture(data));
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(window.grab().toImage().save(c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/attendance"), stem)));
    }
};

TEST_P(EmployeeWidgetsGalleryTest, SidebarCalendarAndDetail) {
    const GalleryCase c = GetParam();
    ReduceMotionGuard still(true);
    PrefersDarkGuard platformLight(false);
    ThemedWindow themed(c);
    ASSERT_TRUE(themed.ready());
    AttendanceWorld w;
    w.start();
    // The answer must be in place before the sidebar is created, since the wait below depends on
    // the colleagues having loaded. The second record has an end, the others are still open.
    w.world.server.on("POST", AttendanceWorld::kHistoryPath,
                      answer(200, listPage({recordJson(1, "2026-03-15T08:00:00Z", {}, "on time"),
                                            recordJson(2, "2026-03-15T08:30:00Z", "2026-03-15T11:00:00Z", "late"),
                                            recordJson(3, "2026-03-15T09:05:00Z", {}, "on time")})));
    QrWorld qr{kTestKey, kNow};
    QWidget& window = themed.window();
    for (const int width : {1300, 1920}) {
        for (const bool open : {true, false}) {
            auto* page = new QWidget(&themed.scope());
            auto* row = new QHBoxLayout(page);
            row->setContentsMargins(0, 0, 0, 0);
            auto* sidebar = new AttendanceSidebar(*w.bloc, qr.service, qr.clock, page);
            // At 1300 a fifth would be 260, so the minimum of 288 applies; at 1920 the width is
            // 384.
            sidebar->setFixedWidth(std::max(288, width / 5));
            const EmpAttendanceHist month = march(open);
            sidebar->setHistories(month, month, 3);
            row->addWidget(sidebar);
            auto* calendar = new AttendanceCalendarGrid(qr.clock, {}, {}, page);
            calendar->setHistory(month);
            calendar->setSelectedKey(QStringLiteral("2026-03-04"));
            row->addWidget(calendar, 1);
            // Pairs the panel with the variant: today's open flexible shift, or the holiday of 8
            // March when the shift is closed.
            const QString key = open ? QStringLiteral("2026-03-15") : QStringLiteral("2026-03-08");
            auto* detail = new DayDetailPanel(key, month.attendanceRecords.value(key), qr.clock, {}, page);
            row->addWidget(detail);
            themed.scope().setChild(page);
            window.resize(width, 1000);
            window.show();
            // The token and the colleagues arrive asynchronously; a picture taken earlier could
            // show their placeholders.
            ASSERT_TRUE(test_support::waitUntil(
                [&] { return sidebar->qrCard()->hasToken() && !sidebar->showsColleaguesPlaceholder(); }));
            EXPECT_EQ(sidebar->liveShift()->hasShift(), open);
            shoot(window, c, QStringLiteral("attendance_sidebar_calendar_%1_%2").arg(open ? "open_flexible" : "holiday").arg(width),
                  {"Founding Day", "يوم التأسيس", "Flexible day", "يوم مرن"});
            // The page is taken out of the scope before it is deleted, so the next page goes into
            // an empty scope.
            themed.scope().setChild(nullptr);
            delete page;
        }
        // An empty day, and a calendar month without any record.
        auto* page = new QWidget(&themed.scope());
        auto* row = new QHBoxLayout(page);
        auto* calendar = new AttendanceCalendarGrid(qr.clock, {}, {}, page);
        calendar->setHistory(monthWith({}));
        row->addWidget(calendar, 1);
        row->addWidget(new DayDetailPanel(QStringLiteral("2026-03-11"), dayOf({}, std::nullopt), qr.clock, {}, page));
        themed.scope().setChild(page);
        // The window is still shown from the loop above, so a resize is enough. Nothing here loads
        // data, hence no wait before the shot.
        window.resize(width, 1000);
        shoot(window, c, QStringLiteral("attendance_calendar_empty_%1").arg(width));
        themed.scope().setChild(nullptr);
        delete page;
    }
}

// Theme and language together form the test name, which has to differ between cases.
INSTANTIATE_TEST_SUITE_P(AllCases, EmployeeWidgetsGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
