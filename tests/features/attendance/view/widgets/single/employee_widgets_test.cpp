/*
 * Checks the figures, texts and behaviour of the single-employee attendance widgets without a
 * server. It starts with the pure shift arithmetic and goes on to the live shift block, monthly
 * summary, colleague row, calendar grid, day panel and the painting of cut texts. Months and days
 * come from shared builders, and a hand-driven clock stands in for the real one, so elapsed times
 * can be stated to the second. Widgets are mostly read through their child texts by object name,
 * with direction marks removed first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPainter>
#include <QRegularExpression>

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/employee_month.h"
#include "features/attendance/view/widgets/single/attendance_calendar_grid.h"
#include "features/attendance/view/widgets/single/colleague_row.h"
#include "features/attendance/view/widgets/single/day_detail_panel.h"
#include "features/attendance/view/widgets/single/live_shift_block.h"
#include "features/attendance/view/widgets/single/monthly_summary_block.h"
#include "features/attendance/view/widgets/single/shift_math.h"
#include "support/await.h"
#include "features/attendance/view/widgets/attendance_paint.h"
#include "support/kit_settings_guard.h"
#include "support/painted_texts.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace attendance_test;

namespace {

// The text without the direction marks and isolates the views put around runs.
QString plain(QString text) {
    static const QRegularExpression marks(QStringLiteral("[\u2066-\u2069\u202A-\u202E]"));
    return text.remove(marks);
}

// Finds a text by object name and strips its marks. A missing child yields "<missing name>" in
// place of a null access, so the failed comparison says which widget was absent.
QString textOf(const QWidget& root, const char* name) {
    const auto* t = root.findChild<KitText*>(QString::fromLatin1(name));
    return t ? plain(t->text()) : QStringLiteral("<missing %1>").arg(QString::fromLatin1(name));
}

const QDateTime kNow(QDate(2026, 3, 15), QTime(12, 0));  // local

TEST(ShiftMathTest, FiguresOfTheShift) {
    // Seconds divided by 3600, with at least one decimal: 27000 gives 7.5. A value that doesn't
    // divide evenly isn't rounded for display, so 30000 gives the full digits of the double.
    EXPECT_EQ(shift_math::requiredHours(28800), "8.0");
    EXPECT_EQ(shift_math::requiredHours(27000), "7.5");
    EXPECT_EQ(shift_math::requiredHours(30000), "8.333333333333334");
    EXPECT_EQ(shift_math::requiredHours(0), "0.0");
    // 30600 s is 8 × 3600 + 1800, so eight hours and thirty minutes; minutes are padded to two
    // digits.
    EXPECT_EQ(shift_math::fmtHm(30600), "8h:30m");
    EXPECT_EQ(shift_math::fmtHm(0), "0h:00m");
    // Hours run on past a day and don't wrap at 24.
    EXPECT_EQ(shift_math::hms(26 * 3600), "26:00:00");
    EXPECT_DOUBLE_EQ(shift_math::fraction(14400, 28800), 0.5);
    EXPECT_EQ(shift_math::fmtHm(14400) + " / " + shift_math::fmtHm(28800), "4h:00m / 8h:00m");
    // Nothing required means no progress, which also avoids a division by zero.
    EXPECT_DOUBLE_EQ(shift_math::fraction(10, 0), 0);
    // Exactly half still has the lower colour; one second more, 14401 of 28800, moves to the next.
    // The second argument picks the dark palette.
    EXPECT_EQ(shift_math::progressColor(0.5, false), QColor::fromRgba(0xFFB83E00));
    EXPECT_EQ(shift_math::progressColor(14401.0 / 28800, false), QColor::fromRgba(0xFF9B5A00));
    EXPECT_EQ(shift_math::progressColor(1, true), QColor::fromRgba(0xFF3DD68C));
    // A start later than now counts nothing; one that does not parse is none.
    EXPECT_EQ(shift_math::secondsSince(QStringLiteral("2026-03-15T13:00:00"), kNow), 0);
    EXPECT_FALSE(shift_math::secondsSince(QStringLiteral("soon"), kNow));
}

TEST(LiveShiftBlockTest, AFixedShiftCountsTheElapsedTimeEachSecond) {
    // The clock is given in UTC while the record's text is local, so the block has to bring both
    // to the same zone.
    ManualClock clock(kNow.toUTC());
    LiveShiftBlock block(clock);
    const QDate today = kNow.date();
    // The record has no end, which is what makes the shift open.
    block.setHistory(monthWith({{attendance_time::dayKey(today), dayOf({fixedRecord(today, QStringLiteral("2026-03-15T09:05:00"))})}}));
    block.resize(300, 300);
    block.show();
    ASSERT_TRUE(block.hasShift());
    EXPECT_FALSE(block.isFlexible());
    // From 09:05 to 12:00 is two hours and fifty-five minutes.
    EXPECT_EQ(textOf(block, "liveShiftElapsed"), "02:55:00");
    EXPECT_EQ(textOf(block, "liveShiftClockedIn"), "09:05");
    // The text is read straight after the advance, with no event processing between, so the block
    // must update within the clock's own call.
    clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(textOf(block, "liveShiftElapsed"), "02:55:01");
    // The break text exists for a fixed shift but is hidden. isVisibleTo asks about the child
    // relative to the block, so the answer doesn't depend on the window being on screen.
    EXPECT_FALSE(block.findChild<KitText*>("liveShiftBreak")->isVisibleTo(&block));

    // Without an open shift the block takes no space.
    block.setHistory(monthWith({}));
    EXPECT_FALSE(block.hasShift());
    EXPECT_FALSE(block.isVisible());
}

TEST(LiveShiftBlockTest, AFlexibleShiftAddsTheBreakTheRequiredHoursAndTheProgress) {
    ManualClock clock(kNow.toUTC());
    LiveShiftBlock block(clock);
    const QDate today = kNow.date();
    // A break open for ten minutes over 1,250 s used of 3,600 allowed.
    Break open{1, localText(kNow.addSecs(-600)), std::nullopt, std::nullopt};
    DayRecord day = dayOf({flexibleRecord(today, QStringLiteral("2026-03-15T08:00:00"), std::nullopt, 1250, {open})});
    day.schedule = flexibleSchedule(28800, 14400);
    block.setHistory(monthWith({{attendance_time::dayKey(today), day}}));
    block.resize(300, 400);
    block.show();
    ASSERT_TRUE(block.isFlexible());
    // 1250 + 600 = 1850 s, which is 30 whole minutes with the rest dropped.
    EXPECT_EQ(textOf(block, "liveShiftBreak"), "30m / 60m");
    EXPECT_EQ(textOf(block, "liveShiftRequired"), "8.0 Hours Required");
    // 14,400 s attended before plus the four hours since the start.
    EXPECT_EQ(textOf(block, "liveShiftAttended"), "08:00:00");
    // 14400 + 14400 = 28800 s reaches the required eight hours, so the fraction is exactly 1.
    EXPECT_EQ(textOf(block, "liveShiftProgress"), "8h:00m / 8h:00m");
    EXPECT_DOUBLE_EQ(block.progressFraction(), 1.0);
    clock.advance(std::chrono::seconds(60));
    // One minute later the open break stands at 1910 s, or 31 whole minutes.
    EXPECT_EQ(textOf(block, "liveShiftBreak"), "31m / 60m");
}

TEST(LiveShiftBlockTest, ACheckInLaterThanNowCountsNothing) {
    ManualClock clock(kNow.toUTC());
    LiveShiftBlock block(clock);
    const QDate today = kNow.date();
    // The check-in is an hour ahead of the clock. The shift still counts as open, but its elapsed
    // time stops at zero and doesn't go negative.
    DayRecord day = dayOf({flexibleRecord(today, QStringLiteral("2026-03-15T13:00:00"), std::nullopt)});
    // With zero hours required the progress has to be 0, not the result of dividing by zero.
    day.schedule = flexibleSchedule(0, 0);
    block.setHistory(monthWith({{attendance_time::dayKey(today), day}}));
    ASSERT_TRUE(block.hasShift());
    EXPECT_EQ(block.elapsedText(), "00:00:00");
    EXPECT_DOUBLE_EQ(block.progressFraction(), 0);
    EXPECT_EQ(block.requiredText(), "0.0 Hours Required");
}

TEST(MonthlySummaryBlockTest, CountsInTwoDigitsDimmedBelowOne) {
    // The positions are fixed: 0 is complete, 1 absent, 2 incomplete. One-digit counts get a
    // leading zero, while 123 keeps all its digits.
    MonthlySummaryBlock block;
    StatusCounts counts;
    counts.complete = 12;
    counts.absent = 0;
    counts.incomplete = 123;
    block.setHistory(monthWith({}, counts), 3);
    EXPECT_EQ(plain(block.countTextAt(0)), "12");
    EXPECT_EQ(plain(block.countTextAt(1)), "00");
    EXPECT_EQ(plain(block.countTextAt(2)), "123");
    EXPECT_EQ(MonthlySummaryBlock::countText(7), "07");
    const bool dark = ctx::isDark(&block);
    EXPECT_EQ(block.countColorAt(0), attendanceStatusColor(QStringLiteral("complete"), dark));
    // A count of zero loses its status colour and takes the scheme's outline colour.
    EXPECT_EQ(block.countColorAt(1), ctx::colorScheme(&block).outline);
    // The month name comes from the 3 passed to setHistory, as the history itself has no days.
    EXPECT_EQ(block.titleText(), "MONTHLY SUMMARY March");
}

TEST(ColleagueRowTest, InitialsTimesAndColours) {
    // The first letters of the first and last word, in capitals: "sara ahmed khan" gives SK and
    // skips the middle name. Outer spaces are ignored, one word gives one letter, and an empty or
    // blank name gives "?".
    const std::pair<const char*, const char*> initials[] = {
        {" Ali ", "A"}, {"sara ahmed khan", "SK"}, {"", "?"}, {"   ", "?"}, {"Omar Ali", "OA"}};
    for (const auto& [name, expected] : initials)
        EXPECT_EQ(ColleagueRow::initials(QString::fromUtf8(name)), QString::fromUtf8(expected)) << name;

    AttendanceRecordEntity r;
    r.start = QDateTime(QDate(2026, 3, 15), QTime(9, 5));
    // Without an end, the second half of the range is a word in the requested language and not a
    // time.
    EXPECT_EQ(plain(ColleagueRow::timeRange(r, false)), "9:05 AM → Attended");
    EXPECT_EQ(plain(ColleagueRow::timeRange(r, true)), "9:05 ص → حاضر");
    // The end lies before the start on the same date. The range still prints both times as they
    // are, with no check of their order.
    r.end = QDateTime(QDate(2026, 3, 15), QTime(0, 30));
    EXPECT_EQ(plain(ColleagueRow::timeRange(r, false)), "9:05 AM → 12:30 AM");
    EXPECT_EQ(ColleagueRow::formatTime(std::nullopt, false), "—");
    // A bare widget is enough here; it serves to look up the theme's colours.
    QWidget w;
    r.status = QStringLiteral("on time");  // no colour of its own: the outline
    EXPECT_EQ(ColleagueRow::statusColor(r, &w), ctx::colorScheme(&w).outline);
    r.status = QStringLiteral("late");
    EXPECT_EQ(ColleagueRow::statusColor(r, &w), attendanceStatusColor(QStringLiteral("late"), ctx::isDark(&w)));
}

// Holds the grid under test with a record of what its callbacks report. The clock is declared
// before the grid, so it outlives the grid that refers to it.
class CalendarTest : public ::testing::Test {
protected:
    // Replaces any earlier grid with a new one that has no move or selection behind it. The chosen
    // and moves lists are not cleared, so a test that calls this repeatedly should look at the
    // last entry.
    AttendanceCalendarGrid* make(const EmpAttendanceHist& history) {
        grid = std::make_unique<AttendanceCalendarGrid>(
            clock, [this](const QString& key, const DayRecord&) { chosen.append(key); },
            [this](int m, int y) { moves.append({m, y}); });
        grid->setHistory(history);
        return grid.get();
    }
    ManualClock clock{QDateTime(QDate(2026, 3, 15), QTime(12, 0), Qt::UTC)};
    std::unique_ptr<AttendanceCalendarGrid> grid;
    QStringList chosen;
    QList<std::pair<int, int>> moves;
};

TEST_F(CalendarTest, MonthsHaveWholeWeeks) {
    // Weeks start on Sunday. February 2026 begins on one and has 28 days, so it fills four weeks
    // with no blanks.
    EXPECT_EQ(AttendanceCalendarGrid::leadingBlanks(2, 2026), 0);
    EXPECT_EQ(AttendanceCalendarGrid::daysIn(2, 2026), 28);
    EXPECT_EQ(AttendanceCalendarGrid::trailingBlanks(2, 2026), 0);
    // March 2025 begins on a Saturday: 6 blanks + 31 days = 37, and 5 more make 42 cells, six
    // whole weeks.
    EXPECT_EQ(AttendanceCalendarGrid::leadingBlanks(3, 2025), 6);
    EXPECT_EQ(AttendanceCalendarGrid::trailingBlanks(3, 2025), 5);
    make(monthWith({{"2026-02-10", dayOf({})}}));
    EXPECT_EQ(grid->cellCount(), 28);
    make(monthWith({{"2025-03-07", dayOf({})}}));
    EXPECT_EQ(grid->cellCount(), 42);
    // Month and day are padded to two digits, so that keys sort in date order as text.
    EXPECT_EQ(AttendanceCalendarGrid::keyOf(2025, 3, 7), "2025-03-07");
}

// A change of the selected day shows over 130 ms, the day chosen before giving the look up;
// at once under reduced motion.
TEST_F(CalendarTest, AChangeOfTheSelectedDayShowsOverItsTime) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        ReduceMotionGuard motion{reduced};
        // A fresh grid per pass, so the previous key and the animation state of the first pass
        // don't carry over.
        make(monthWith({{"2026-03-02", dayOf({})}, {"2026-03-03", dayOf({})}}));
        grid->setSelectedKey(QStringLiteral("2026-03-02"));
        // The second selection is the change being tested; the first gives it a day to move away
        // from.
        grid->setSelectedKey(QStringLiteral("2026-03-03"));
        EXPECT_EQ(grid->previousKey(), QStringLiteral("2026-03-02"));
        if (!reduced) {
            EXPECT_LT(grid->selectionShown(), 1.0);
            // The limit of one second leaves ample room over the animation time, so a slow machine
            // doesn't fail the test.
            ASSERT_TRUE(test_support::waitUntil([&] { return grid->selectionShown() == 1.0; }, std::chrono::seconds(1)));
        }
        EXPECT_EQ(grid->selectionShown(), 1.0);
    }
}

TEST_F(CalendarTest, OpensOnTheLastDayKeyAndFollowsUntilTheFirstMove) {
    // Two days of one month, and the last key decides the month shown.
    make(monthWith({{"2025-02-01", dayOf({})}, {"2025-02-28", dayOf({})}}));
    EXPECT_EQ(std::make_pair(grid->month(), grid->year()), std::make_pair(2, 2025));
    EXPECT_EQ(plain(grid->titleText()), "February 2025");
    // Nobody has moved the calendar yet, so new data still takes it along, here to April.
    grid->setHistory(monthWith({{"2025-04-03", dayOf({})}}));
    EXPECT_EQ(grid->month(), 4);
    grid->setHistory(monthWith({}));  // no days: the month stays
    EXPECT_EQ(grid->month(), 4);
    // This first move ends the following: April goes back to March, and the June history below no
    // longer changes the month.
    grid->prev();
    EXPECT_EQ(moves.last(), std::make_pair(3, 2025));
    grid->setHistory(monthWith({{"2025-06-03", dayOf({})}}));
    EXPECT_EQ(grid->month(), 3);  // the user's choice holds
    // A new grid without days has no key to follow and falls back to the month of the clock.
    make(monthWith({}));
    EXPECT_EQ(std::make_pair(grid->month(), grid->year()), std::make_pair(3, 2026));  // the current month
}

TEST_F(CalendarTest, NextStopsAtTheCurrentMonthAndCrossesYears) {
    make(monthWith({{"2026-03-02", dayOf({})}}));
    EXPECT_FALSE(grid->canGoNext());
    EXPECT_FALSE(grid->nextButton()->isEnabled());
    // The clock stands in March 2026, the month on screen. Calling next directly, past the
    // disabled button, must also change nothing and report nothing.
    grid->next();
    EXPECT_TRUE(moves.isEmpty());
    grid->prev();
    EXPECT_TRUE(grid->nextButton()->isEnabled());
    // December 2024 is well before the clock's month, so next is allowed and must raise the year
    // as it wraps to month 1.
    make(monthWith({{"2024-12-02", dayOf({})}}));
    grid->next();
    EXPECT_EQ(moves.last(), std::make_pair(1, 2025));
    make(monthWith({{"2025-01-02", dayOf({})}}));
    // The opposite wrap: January 2025 goes back to month 12 of the year before.
    grid->prev();
    EXPECT_EQ(moves.last(), std::make_pair(12, 2024));
}

TEST_F(CalendarTest, OnlyDaysWithARecordCanBeChosenAndTheSubtitleCountsTheMonthOnScreen) {
    // Three keys, of which one counts: 2 March has a status, 3 March has none, and 27 February
    // belongs to another month.
    make(monthWith({{"2026-03-02", dayOf({})}, {"2026-03-03", dayOf({}, std::nullopt)}, {"2026-02-27", dayOf({})}}));
    EXPECT_EQ(grid->month(), 3);
    EXPECT_EQ(grid->recordedDays(), 1);  // a day of February is not on screen
    EXPECT_EQ(plain(grid->subtitleText()), "Calendar · 1 recorded");
    EXPECT_TRUE(grid->choose(2));
    // The fourth has no entry at all, so the choice is refused and the callback isn't run; the
    // list below holds the second alone.
    EXPECT_FALSE(grid->choose(4));
    EXPECT_EQ(chosen, QStringList{"2026-03-02"});
    EXPECT_EQ(grid->todayKey(), "2026-03-15");
    // After a move the history of the month before finds nothing on screen.
    grid->prev();
    // February is now on screen, where the 27th is the one recorded day.
    EXPECT_EQ(grid->recordedDays(), 1);
    EXPECT_EQ(plain(grid->subtitleText()), "Calendar · 1 recorded");
}

TEST(DayDetailPanelTest, TypesAndStatusLabels) {
    // Known types match in any letter case, as "Fixed" shows. "adhoc" is translated, whereas the
    // hyphenated "ad-hoc" isn't recognised and merely gets a capital, in Arabic as well.
    const std::tuple<const char*, bool, const char*> types[] = {
        {"fixed", false, "Fixed"},   {"Fixed", true, "ثابت"},     {"flexible", false, "Flexible"},
        {"adhoc", true, "مؤقت"},     {"ad-hoc", false, "Ad-hoc"}, {"ad-hoc", true, "Ad-hoc"}};
    for (const auto& [type, arabic, expected] : types)
        EXPECT_EQ(DayDetailPanel::localizedType(QString::fromUtf8(type), arabic), QString::fromUtf8(expected)) << type;
    // "N/A" is no known status and comes back unchanged.
    const std::tuple<const char*, bool, const char*> labels[] = {
        {"complete", false, "Complete"}, {"complete", true, "مكتمل"}, {"late", false, "Late"},
        {"absent", false, "Absent"},     {"N/A", false, "N/A"},       {"on-time", true, "في الوقت"}};
    for (const auto& [status, arabic, expected] : labels)
        EXPECT_EQ(DayDetailPanel::recordStatusLabel(QString::fromUtf8(status), arabic), QString::fromUtf8(expected)) << status;
    // Below a minute the length is in seconds, from 60 s on in whole minutes rounded down, so 119
    // s is still "1m". A missing length leaves a dash before the unit.
    EXPECT_EQ(DayDetailPanel::breakDuration(std::nullopt), "-m");
    EXPECT_EQ(DayDetailPanel::breakDuration(45), "45s");
    EXPECT_EQ(DayDetailPanel::breakDuration(60), "1m");
    EXPECT_EQ(DayDetailPanel::breakDuration(119), "1m");
}

TEST(DayDetailPanelTest, TheDayItsProgressAndItsRecords) {
    ManualClock clock(kNow.toUTC());
    const QDate day(2026, 3, 10);
    Break open{1, QStringLiteral("2026-03-10T12:00:00"), std::nullopt, std::nullopt};
    // The first record is open and starts later than the second, which is closed. The panel must
    // keep this order and not sort by check-in.
    DayRecord record = dayOf({flexibleRecord(day, QStringLiteral("2026-03-10T09:05:00"), std::nullopt, 0, {open}),
                              fixedRecord(day, QStringLiteral("2026-03-10T08:00:00"), QStringLiteral("2026-03-10T16:00:00"),
                                          QStringLiteral("complete"))});
    record.schedule = flexibleSchedule(28800, 14400);
    bool closed = false;
    DayDetailPanel panel(QStringLiteral("2026-03-10"), record, clock, [&] { closed = true; });
    panel.resize(DayDetailPanel::kWidth, 900);
    panel.show();
    QApplication::processEvents();
    EXPECT_EQ(textOf(panel, "dayDetailWeekday"), "Tuesday");
    EXPECT_EQ(textOf(panel, "dayDetailStatus"), "Complete");
    // The attended time is the 14400 s of the schedule; the open record adds no running time.
    EXPECT_EQ(textOf(panel, "dayDetailProgressText"), "4h:00m / 8h:00m");
    // The bar's colour is read from a property and compared with the shared rule at one half, so
    // both must use the same theme.
    EXPECT_EQ(panel.findChild<QWidget*>("dayDetailProgress")->property("barColor").value<QColor>(),
              shift_math::progressColor(0.5, ctx::isDark(&panel)));
    EXPECT_EQ(textOf(panel, "dayDetailRecordsTitle"), "ATTENDANCE RECORDS (2)");
    const QWidget* first = panel.findChild<QWidget*>("dayDetailRecord0");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->findChild<QWidget*>("checkIn")->property("time").toString(), "9:05 AM");
    EXPECT_EQ(first->findChild<QWidget*>("checkOut")->property("time").toString(), "—");
    // "live" marks a check-out still to come, together with the dash in place of its time; the
    // closed record below has it false.
    EXPECT_TRUE(first->findChild<QWidget*>("checkOut")->property("live").toBool());
    // A break without an end shows an ellipsis for the end and has no length.
    EXPECT_EQ(textOf(*first, "breakRange0"), "12:00 PM → …");
    EXPECT_EQ(textOf(*first, "breakDuration0"), "-m");
    const QWidget* second = panel.findChild<QWidget*>("dayDetailRecord1");
    EXPECT_EQ(textOf(*second, "recordStatus"), "Complete");  // not "Absent"
    EXPECT_EQ(textOf(*second, "recordType"), "Fixed");
    EXPECT_FALSE(second->findChild<QWidget*>("checkOut")->property("live").toBool());
    panel.findChild<QAbstractButton*>("dayDetailClose")->click();
    EXPECT_TRUE(closed);

    // A day with no records, status or schedule, and no close callback. The progress bar must then
    // be absent, not merely empty.
    DayDetailPanel empty(QStringLiteral("2026-03-11"), dayOf({}, std::nullopt), clock, {});
    EXPECT_EQ(textOf(empty, "dayDetailRecordsTitle"), "ATTENDANCE RECORDS (0)");
    EXPECT_EQ(textOf(empty, "dayDetailEmpty"), "No records found.");
    EXPECT_EQ(textOf(empty, "dayDetailStatus"), "—");
    EXPECT_EQ(empty.findChild<QWidget*>("dayDetailProgress"), nullptr);
}

// A cut text ends in its ellipsis at its own end on a card of either direction, at the box's start
// or centred in it: a Latin name on its right, an Arabic one on its left.
TEST(AttendancePaintTest, ACutTextEndsInItsEllipsisAtItsOwnEnd) {
    const QString latin = QStringLiteral("Omar Abdullah Al-Qahtani of the Riyadh Olaya branch");
    const QString arabic = QStringLiteral("عمر عبدالله القحطاني من فرع الرياض العليا والملقا");
    QFont font;
    font.setPixelSize(14);
    // Two directions, two placements and two texts give eight cases, each with its own trace
    // label.
    for (const bool rtl : {false, true})
        for (const bool centred : {false, true})
            for (const QString& text : {latin, arabic}) {
                SCOPED_TRACE(std::string(rtl ? "right to left, " : "left to right, ") + (centred ? "centred, " : "at the start, ") +
                             (text == latin ? "Latin" : "Arabic"));
                test_support::PaintedTexts device(QSize(400, 40));
                {
                    // The painter lives in its own block so that painting has ended before the
                    // recorded runs are read.
                    QPainter painter(&device);
                    painter.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
                    const QRectF box(10, 5, 150, 30);
                    if (centred) attendance_paint::centred(painter, box, text, font, Qt::black);
                    else attendance_paint::text(painter, box, text, font, Qt::black, rtl);
                }
                // The expected side depends on the script of the text alone, so it stays the same
                // when the card's direction or the placement changes.
                EXPECT_EQ(test_support::ellipsisSide(device.runs()), text == latin ? Qt::AlignRight : Qt::AlignLeft);
            }
}

}  // namespace
