/*
 * Checks the attendance rules that need no server: reading and showing times, status labels and
 * colours, equality, and which shift counts as open at a given moment. The month tests build
 * records with fixed, put them in a day with dayOf and store that day under its dayKey. They then
 * ask the month with a ManualClock, since the answers depend on the current time. Slots and
 * unzoned texts are local wall times, while texts with a zone are instants, so expected values are
 * built to match in whatever zone the tests run.
 */
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_history_entity.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "features/attendance/domain/entities/emp_attendance_hist.h"

namespace {

using namespace attendance_time;

// A clock at a local wall time.
ManualClock at(QDate date, QTime time) { return ManualClock(QDateTime(date, time).toUTC()); }

// An unset start means no check-in and an unset end means not checked out. The date is local
// midnight of day, and endsNextDay set to 1 puts the slot's end on the following day.
FixedAttendanceRecord fixed(QDate day, std::optional<QString> start, std::optional<QString> end, QString slotStart,
                            QString slotEnd, int endsNextDay = 0, QString status = QStringLiteral("attended")) {
    FixedAttendance a;
    a.id = 1;
    a.start = std::move(start);
    a.end = std::move(end);
    a.status = std::move(status);
    FixedAttendanceRecord r;
    r.type = QStringLiteral("fixed");
    r.attendance = a;
    r.date = day.startOfDay();
    r.slot = Slot{1, std::move(slotStart), std::move(slotEnd), endsNextDay, QStringLiteral("night shift"), {}};
    return r;
}

// The day's status is passed separately and not derived from the records, so a test can make the
// two disagree.
DayRecord dayOf(QList<BaseAttendanceRecord> records, std::optional<QString> status = QStringLiteral("complete")) {
    DayRecord d;
    d.dayOfWeek = QStringLiteral("Monday");
    d.attendanceRecords = std::move(records);
    d.status = std::move(status);
    return d;
}

TEST(AttendanceTimeTest, OneParserForZonedAndUnzonedTexts) {
    // A six-digit fraction of a second must be accepted as well.
    const QDateTime zoned = parseDateTime(QStringLiteral("2026-01-01T06:00:00.000000Z"));
    EXPECT_EQ(zoned, QDateTime(QDate(2026, 1, 1), QTime(6, 0), Qt::UTC));
    // 09:00 at three hours ahead of UTC is 06:00 UTC, the same instant as above.
    EXPECT_EQ(parseDateTime(QStringLiteral("2026-01-01T09:00:00+03:00")), zoned);
    const QDateTime local = parseDateTime(QStringLiteral("2026-01-01 06:00:00"));
    // Without a zone the text is local time, and a space is accepted in place of the T.
    EXPECT_EQ(local, QDateTime(QDate(2026, 1, 1), QTime(6, 0)));
    EXPECT_EQ(parseDateTime(QStringLiteral("2026-01-01")), QDate(2026, 1, 1).startOfDay());
    // Covers an empty text, a word, month 13, a wrong separator between date and time, and a time
    // without a date.
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-01-01X06:00:00", "06:00"})
        EXPECT_THROW(parseDateTime(QString::fromLatin1(bad)), AttendanceFormatError) << bad;
    // A zoned instant shows in local time; an unzoned text as it stands.
    EXPECT_EQ(formatTime(zoned), zoned.toLocalTime().toString(QStringLiteral("HH:mm")));
    EXPECT_EQ(formatTime(local), QStringLiteral("06:00"));
    // The pattern is right but February has no 30th, so the calendar is checked too.
    EXPECT_FALSE(parseDayKey(QStringLiteral("2026-02-30")));
    // The same layout in Arabic-Indic digits is refused; a day key must use ASCII digits.
    EXPECT_FALSE(parseDayKey(QStringLiteral("٢٠٢٦-٠١-٠١")));
}

TEST(AttendanceStatusLabelTest, EveryKnownStatusHasBothLabelsAndAnUnknownOneShowsAsItCame) {
    struct Case {
        const char* wire;
        const char* en;
        const char* ar;
    };
    // Several wire texts share one label, such as complete and full, or the two spellings of on
    // time. The overtime row is an unknown status and comes back unchanged.
    const Case cases[] = {
        {"complete", "Complete", "مكتمل"},
        {"full", "Complete", "مكتمل"},
        {"incomplete", "Incomplete", "غير مكتمل"},
        {"partially_attended", "Incomplete", "غير مكتمل"},
        {"absent", "Absent", "غياب"},
        {"missing-checkout", "Missing Checkout", "تسجيل خروج مفقود"},
        {"holiday", "Holiday", "إجازة رسمية"},
        {"time-off", "Day Off", "يوم عطلة"},
        {"late", "Late", "متأخر"},
        {"on time", "On Time", "في الوقت"},
        {"on-time", "On Time", "في الوقت"},
        {"attended", "Attended", "حاضر"},
        {"overtime", "overtime", "overtime"},
    };
    for (const Case& c : cases) {
        const QString wire = QString::fromUtf8(c.wire);
        // The last argument is the text for an unknown status; passing the wire text itself shows
        // it as it came.
        EXPECT_EQ(attendanceStatusLabel(wire, false, wire), QString::fromUtf8(c.en)) << c.wire;
        EXPECT_EQ(attendanceStatusLabel(wire, true, wire), QString::fromUtf8(c.ar)) << c.wire;
    }
}

TEST(AttendanceTimeTest, DisplayHelpers) {
    // Midnight and noon are the edges: hour 0 shows as 12 AM and hour 12 as 12 PM. Seconds are
    // dropped, and a text that is no time is returned unchanged.
    const std::pair<const char*, const char*> amPm[] = {
        {"00:15", "12:15 AM"}, {"08:05:00", "8:05 AM"}, {"13:30", "1:30 PM"}, {"12:00", "12:00 PM"}, {"late", "late"}};
    for (const auto& [in, out] : amPm) EXPECT_EQ(formatToAmPm(QString::fromLatin1(in), false), QString::fromLatin1(out)) << in;
    EXPECT_EQ(formatToAmPm(QStringLiteral("13:30"), true), QStringLiteral("1:30 م"));
    EXPECT_EQ(localizedMonthName(QLocale(QLocale::Arabic), 3), QStringLiteral("مارس"));
    // The range is wrapped in U+202A and U+202C, which keep it left to right inside Arabic text;
    // otherwise start and end could appear swapped.
    EXPECT_EQ(formatLtrTimeRange("8:00 AM", "4:00 PM"), QStringLiteral("\u202A8:00 AM \u2192 4:00 PM\u202C"));
    EXPECT_EQ(localizedMonthName(QLocale(QLocale::English), 3), QStringLiteral("March"));
    // A month outside the year is an error of the caller and throws, instead of giving an empty
    // name.
    EXPECT_THROW(localizedMonthName(QLocale(QLocale::English), 13), std::invalid_argument);
    // The double space shrinks to one and the trailing space goes.
    EXPECT_EQ(capitalizeWords(QStringLiteral("night  shift ")), QStringLiteral("Night Shift"));

    EXPECT_EQ(attendanceStatusLabel(QStringLiteral("full"), false, "x"), "Complete");
    EXPECT_EQ(attendanceStatusLabel(QStringLiteral("partially_attended"), true, "x"), QStringLiteral("غير مكتمل"));
    // No status at all gives the fallback, just like an unknown one.
    EXPECT_EQ(attendanceStatusLabel(std::nullopt, false, "-"), "-");
    EXPECT_EQ(attendanceStatusColor(QStringLiteral("on-time"), false), QColor::fromRgba(0xFF067A53));
    EXPECT_EQ(attendanceStatusColor(QStringLiteral("late"), true), QColor::fromRgba(0xFFF5C518));
    EXPECT_EQ(attendanceStatusColor(QStringLiteral("attended"), false), QColor::fromRgba(0xFF1A4FCC));
    // An unknown status gets the built-in colour unless the caller supplies a fallback, as in the
    // next check.
    EXPECT_EQ(attendanceStatusColor(QStringLiteral("odd"), true), QColor::fromRgba(0xFF454E6A));
    EXPECT_EQ(attendanceStatusColor(QStringLiteral("odd"), false, QColor(Qt::red)), QColor(Qt::red));

    AttendanceRecordEntity record;
    record.status = QStringLiteral("on time");
    EXPECT_EQ(record.color(true), QColor::fromRgba(0xFF26A69A));
    record.status = QStringLiteral("on-time");
    EXPECT_EQ(record.color(false), QColor::fromRgba(0xFFEEEEEE));
    const SlotDetailsEntity slot{1, QStringLiteral("08:00:00"), QStringLiteral("16:30"), {}};
    // The day comes from the argument, since a slot stores just a time. Seconds are optional in
    // the slot text, and the display is the same with or without them.
    EXPECT_EQ(slot.startTime(QDate(2026, 3, 5), QLocale(QLocale::English)), QStringLiteral("Mar 5 8:00 AM"));
    EXPECT_EQ(slot.endTime(QDate(2026, 3, 5), QLocale(QLocale::English)), QStringLiteral("Mar 5 4:30 PM"));
}

// These comparisons are deliberately partial. Code that relies on equality to detect a change will
// not notice a new attendance status or a different break id.
TEST(AttendanceEntitiesTest, EqualityLeavesOutTheStatusOfAttendancesAndTheIdOfBreaks) {
    FixedAttendance a;
    a.id = 1;
    a.status = QStringLiteral("late");
    FixedAttendance b = a;
    b.status = QStringLiteral("on-time");
    EXPECT_EQ(a, b);
    // Lateness does take part, so this difference is seen even though the differing status was
    // not.
    b.lateByMin = 3;
    EXPECT_NE(a, b);
    // The ids are 1 and 2 and everything else is equal.
    EXPECT_EQ((Break{1, "s", {}, 5}), (Break{2, "s", {}, 5}));
    EmpAttendanceHist x;
    x.statusCounts.timeOff = 1;
    EmpAttendanceHist y;
    EXPECT_EQ(x, y);  // only absent, complete and incomplete count
    y.statusCounts.absent = 1;
    EXPECT_NE(x, y);
}

// The status shown for a shift can differ from the stored one: it depends on the kind of record,
// on whether there is an end, and on the given moment.
TEST(AttendanceEntitiesTest, ShiftStatusesAndOpenDays) {
    const QDate today(2026, 3, 10);
    const QDateTime now = QDateTime(today, QTime(12, 0));
    // A fixed record of today whose slot has not ended: its own status.
    EXPECT_EQ(fixed(today, "2026-03-10 09:00:00", {}, "09:00:00", "17:00:00").shiftStatus(now), "attended");
    // Of an earlier day, no end: incomplete; absent stays absent.
    EXPECT_EQ(fixed(today.addDays(-2), "2026-03-08 09:00:00", {}, "09:00:00", "17:00:00").shiftStatus(now), "incomplete");
    // There is no end here either, but absent must not turn into incomplete, because nobody
    // checked in.
    EXPECT_EQ(fixed(today.addDays(-2), {}, {}, "09:00:00", "17:00:00", 0, "absent").shiftStatus(now), "absent");
    AdhocAttendanceRecord adhoc;
    // An ad-hoc record has no slot to wait for, so a missing end makes it incomplete right away.
    adhoc.attendance = AdHocAttendance{};
    EXPECT_EQ(adhoc.shiftStatus(now), "incomplete");
    std::get<AdHocAttendance>(adhoc.attendance).end = QStringLiteral("2026-03-10 10:00:00");
    EXPECT_EQ(adhoc.shiftStatus(now), "attended");

    // All records inactive on a "complete" day: nothing open, yet not "no open shifts".
    const DayRecord off = dayOf({fixed(today, {}, {}, "09:00:00", "17:00:00", 0, "absent"),
                                 fixed(today, {}, {}, "09:00:00", "17:00:00", 0, "time-off")});
    // A null result means that no record of the day counts as opened; callers must check it before
    // use.
    EXPECT_EQ(off.lastOpened(), nullptr);
    EXPECT_FALSE(off.noOpenShifts());
    // The same records with another day status: the answer changes, so noOpenShifts takes the
    // day's status into account and not just lastOpened.
    DayRecord absentDay = off;
    absentDay.status = QStringLiteral("absent");
    EXPECT_TRUE(absentDay.noOpenShifts());
}

// A shift stored under yesterday can still be the current one after midnight, so the month has to
// look at the previous day as well as at today.
TEST(AttendanceEntitiesTest, YesterdaysNightShiftRunsUntilItsOwnEnd) {
    const QDate today(2026, 3, 10);
    EmpAttendanceHist month;
    // The slot runs from 22:00 on 9 March to 06:00 on 10 March, but its record lies under the key
    // of 9 March.
    month.attendanceRecords.insert(dayKey(today.addDays(-1)),
                                   dayOf({fixed(today.addDays(-1), "2026-03-09 22:00:00", {}, "22:00:00", "06:00:00", 1)}));
    // 05:00 is one hour before the slot ends, and today has no entry at all.
    const ManualClock early = at(today, QTime(5, 0));
    EXPECT_TRUE(month.hasNightShift(early));
    ASSERT_NE(month.openShiftBaseAtt(early), nullptr);
    EXPECT_EQ(commonOf(*month.openShiftBaseAtt(early)).att().start, QStringLiteral("2026-03-09 22:00:00"));
    // Compares addresses: the result refers to the day stored in the month, not to a copy, so it
    // is valid only while that entry exists.
    EXPECT_EQ(&month.currentShift(early), &month.attendanceRecords.first());
    // The check-in keeps its own date, yesterday, rather than the date of the clock.
    EXPECT_EQ(month.checkInTimeDate(early), QDateTime(today.addDays(-1), QTime(22, 0)));
    EXPECT_EQ(month.checkInTime(early), "22:00");
    // At 07:00 the shift that ended at 06:00 on its own next day is over (not tomorrow).
    const ManualClock late = at(today, QTime(7, 0));
    // With nothing current the result is the one shared empty day, again compared by address, so
    // callers get a valid reference instead of null.
    EXPECT_EQ(&month.currentShift(late), &EmpAttendanceHist::emptyDayRecord());
}

TEST(AttendanceEntitiesTest, EmptyDaysAndTodaysOpenShift) {
    const QDate today(2026, 3, 10);
    const ManualClock clock = at(today, QTime(11, 0));
    EmpAttendanceHist empty;
    EXPECT_EQ(empty.openShiftBaseAtt(clock), nullptr);
    // Without an open shift the check-in falls back to local midnight of the clock's day, which
    // shows as 00:00. Test openShiftBaseAtt to tell this from a real check-in at midnight.
    EXPECT_EQ(empty.checkInTimeDate(clock), today.startOfDay());
    EXPECT_EQ(empty.checkInTime(clock), "00:00");

    EmpAttendanceHist month;
    // The check-in carries a zone while the slot is in local time. The clock's 11:00 lies inside
    // the slot, which runs from 08:00 to 16:00.
    month.attendanceRecords.insert(dayKey(today), dayOf({fixed(today, "2026-03-10T08:30:00Z", {}, "08:00:00", "16:00:00")}));
    EXPECT_TRUE(month.todayHasAttendance(clock));
    ASSERT_NE(month.openShiftBaseAtt(clock), nullptr);
    // The stored text is UTC, so the expected value is that instant, whatever the local zone.
    EXPECT_EQ(month.checkInTimeDate(clock), QDateTime(today, QTime(8, 30), Qt::UTC));
    // The display converts to local time, so the expected text is computed rather than written as
    // 08:30.
    EXPECT_EQ(month.checkInTime(clock), formatTime(QDateTime(today, QTime(8, 30), Qt::UTC)));
    EXPECT_EQ(&month.currentShift(clock), &month.attendanceRecords.first());
    // Checked out: no open shift.
    month.attendanceRecords[dayKey(today)] = dayOf({fixed(today, "2026-03-10T08:30:00Z", "2026-03-10T10:00:00Z", "08:00:00", "16:00:00")});
    // The slot still runs until 16:00, but the recorded end closes the shift.
    EXPECT_EQ(month.openShiftBaseAtt(clock), nullptr);
}

}  // namespace
