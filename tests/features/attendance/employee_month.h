/*
 * Builds attendance records, schedules, days and months as plain values, so that a test can state
 * its input without a server answer. The pieces nest: a fixed or flexible record goes into the
 * list of a day, and days go into the map of a month. Nothing is worked out on the way up: totals,
 * statuses and counts are what the caller passes, or the defaults.
 */
#pragma once

#include <QDate>
#include <QDateTime>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

namespace attendance_test {

// Days of an employee month built in code; times are unzoned (local) texts.
inline QString localText(const QDateTime& value) { return value.toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")); }

// With end left at its default the record has a start and no end. The slot runs from 09:00:00 to
// 17:00:00 whatever the day.
inline FixedAttendanceRecord fixedRecord(const QDate& day, std::optional<QString> start, std::optional<QString> end = {},
                                         std::optional<QString> status = QStringLiteral("attended")) {
    FixedAttendance a;
    a.id = 1;
    a.scannedFrom = QStringLiteral("Main Store");
    a.start = std::move(start);
    a.end = std::move(end);
    a.status = std::move(status);
    FixedAttendanceRecord r;
    r.type = QStringLiteral("fixed");
    r.attendance = a;
    r.date = day.startOfDay();
    r.slot = Slot{1, QStringLiteral("09:00:00"), QStringLiteral("17:00:00"), 0, QStringLiteral("morning"), std::nullopt};
    return r;
}

// usedBreak is in seconds and stored as given, not added up from breaks: two breaks of 600 s need
// a usedBreak of 1200 to agree with it.
inline FlexibleAttendanceRecord flexibleRecord(const QDate& day, std::optional<QString> start, std::optional<QString> end,
                                               qint64 usedBreak = 0, QList<Break> breaks = {}) {
    FlexibleAttendance a;
    a.id = 2;
    a.scannedFrom = QStringLiteral("Main Store");
    a.start = std::move(start);
    a.end = std::move(end);
    a.status = QStringLiteral("attended");
    a.usedBreakSec = usedBreak;
    FlexibleAttendanceRecord r;
    r.type = QStringLiteral("flexible");
    r.attendance = a;
    r.date = day.startOfDay();
    r.breaks = std::move(breaks);
    return r;
}

// The three amounts are seconds: a required of 28800 is eight hours, and the default allowance of
// 3600 is one hour.
inline FlexibleSchedule flexibleSchedule(qint64 required, qint64 attended, qint64 allowedBreak = 3600) {
    FlexibleSchedule s;
    s.id = 7;
    s.name = {{QStringLiteral("en"), QStringLiteral("Flexible day")}, {QStringLiteral("ar"), QStringLiteral("يوم مرن")}};
    s.type = QStringLiteral("flexible");
    s.requiredAttendanceSec = required;
    s.totalAttendedSec = attended;
    s.allowedBreakSec = allowedBreak;
    return s;
}

inline DayRecord dayOf(QList<BaseAttendanceRecord> records, std::optional<QString> status = QStringLiteral("complete")) {
    DayRecord d;
    d.dayOfWeek = QStringLiteral("Sunday");
    d.attendanceRecords = std::move(records);
    d.status = std::move(status);
    return d;
}

inline EmpAttendanceHist monthWith(QMap<QString, DayRecord> days, StatusCounts counts = {}) {
    EmpAttendanceHist m;
    m.status = QStringLiteral("success");
    m.attendanceRecords = std::move(days);
    m.statusCounts = counts;
    return m;
}

}  // namespace attendance_test
