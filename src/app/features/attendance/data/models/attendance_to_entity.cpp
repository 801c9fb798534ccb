/*
 * Converts decoded models into domain entities, parsing date texts and choosing the order of a
 * day's records on the way. Variants are mapped by std::visit, alternative by alternative. For a
 * month, each day key is parsed to a date, the day's records are stamped with it, and
 * startInstant() gives each record the key by which the day is sorted.
 */
#include "features/attendance/data/models/attendance_to_entity.h"

#include <algorithm>

#include "features/attendance/domain/entities/attendance_time.h"

namespace {

AttendanceCommon commonOf(const AttendanceCommonModel& m) {
    return AttendanceCommon{m.id, m.scannedFrom, m.start, m.end, m.status};
}

// The last branch takes whatever is neither fixed nor flexible, so a new alternative in the
// variant would become ad-hoc without a compile error.
BaseAttendance attendanceOf(const BaseAttendanceModel& model) {
    return std::visit(
        [](const auto& m) -> BaseAttendance {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, FixedAttendanceModel>) {
                FixedAttendance a{commonOf(m), m.lateByMin};
                return a;
            } else if constexpr (std::is_same_v<M, FlexibleAttendanceModel>) {
                FlexibleAttendance a{commonOf(m), m.attendedDurationSec, m.usedBreakSec, m.exceededBreakSec};
                return a;
            } else {
                AdHocAttendance a{commonOf(m)};
                return a;
            }
        },
        model);
}

ScheduleBase scheduleOf(const ScheduleBaseModel& model) {
    return std::visit(
        [](const auto& m) -> ScheduleBase {
            const ScheduleCommon common{m.id, m.name, m.type};
            if constexpr (std::is_same_v<std::decay_t<decltype(m)>, FixedScheduleModel>) {
                return FixedSchedule{common, int(m.gracePeriodMinutes)};
            } else {
                // The used and exceeded break totals of the model are not carried into the entity.
                return FlexibleSchedule{common, int(m.daysOff), m.requiredAttendanceSec, m.allowedBreakSec,
                                        m.totalAttendedSec};
            }
        },
        model);
}

// Every record of a day receives the same date, whichever kind it is.
BaseAttendanceRecord recordOf(const BaseAttendanceRecordModel& model, const QDateTime& date) {
    return std::visit(
        [&date](const auto& m) -> BaseAttendanceRecord {
            const RecordCommon common{m.type, attendanceOf(m.attendance), date};
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, FixedAttendanceRecordModel>) {
                std::optional<Slot> slot;
                if (m.slot)
                    slot = Slot{m.slot->id, m.slot->start, m.slot->end, int(m.slot->endsNextDay), m.slot->period,
                                m.slot->notes};
                return FixedAttendanceRecord{common, std::move(slot)};
            } else if constexpr (std::is_same_v<M, FlexibleAttendanceRecordModel>) {
                QList<Break> breaks;
                breaks.reserve(m.breaks.size());
                for (const BreakModel& b : m.breaks) breaks.append(Break{b.id, b.start, b.end, b.durationSec});
                return FlexibleAttendanceRecord{common, std::move(breaks)};
            } else {
                return AdhocAttendanceRecord{common};
            }
        },
        model);
}

// Builds a local time, the same kind as the epoch below, so the sort compares like with like.
QDateTime onDay(const QDate& day, const attendance_time::HourMinute& t) {
    return QDateTime(day, QTime(t.hour, t.minute, t.second));
}

}  // namespace

QDateTime attendance_order::startInstant(const BaseAttendanceRecord& record, const QDate& day) {
    // Midnight on the first day of 1970, local time, which sorts ahead of any later day.
    static const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0));
    // The slot decides even when the record also has a check-in.
    if (const auto* fixed = std::get_if<FixedAttendanceRecord>(&record); fixed && fixed->slot) {
        const auto t = attendance_time::parseTimeOfDay(fixed->slot->start);
        // An unreadable slot start falls back to the epoch and does not try the check-in or throw.
        return t ? onDay(day, *t) : epoch;
    }
    const AttendanceCommon& a = commonOf(record).att();
    if (!a.hasStart()) return epoch;
    const std::optional<QDateTime> start = attendance_time::tryParseDateTime(*a.start);
    if (!start) return epoch;
    // Only the local time of day is kept and placed on the given day. At UTC+2 a check-in at
    // 23:50Z counts as 01:50 of that day and sorts before a 09:00 slot. Milliseconds are dropped,
    // so check-ins within one second compare equal.
    const QTime local = start->toLocalTime().time();
    return onDay(day, {local.hour(), local.minute(), local.second()});
}

AttendanceRecordEntity toEntity(const AttendanceRecord& m) {
    AttendanceRecordEntity e;
    e.start = attendance_time::parseDateTime(m.start);
    if (m.end) e.end = attendance_time::parseDateTime(*m.end);
    // A record sent without a status counts as attended.
    e.status = m.status.value_or(QStringLiteral("attended"));
    e.employeeId = m.employeeId;
    e.userId = m.userId;
    e.date = attendance_time::parseDateTime(m.date);
    e.userDetails = UserDetailsEntity{m.userDetails.name, m.userDetails.contact, m.userDetails.role, m.userDetails.email};
    if (m.slot)
        e.slot = std::make_shared<const SlotDetailsEntity>(
            SlotDetailsEntity{int(m.slot->id), m.slot->startTime, m.slot->endTime, m.slot->notes});
    // Derived from the parsed times, so it must come after both start and end are set.
    e.workingHours = AttendanceRecordEntity::workingHoursOf(e.start, e.end);
    return e;
}

AttendanceHistoryEntity toEntity(const AttendanceHistoryResponse& m) {
    AttendanceHistoryEntity e;
    // A null list stays null in the entity, while an empty one becomes an empty list.
    if (m.attendances) {
        QList<AttendanceRecordEntity> records;
        records.reserve(m.attendances->size());
        for (const AttendanceRecord& r : *m.attendances) records.append(toEntity(r));
        e.attendances = std::move(records);
    }
    e.pagination = toEntity(m.pagination);
    return e;
}

DayRecord toEntity(const DayRecordModel& m, const QDateTime& date) {
    DayRecord d;
    d.dayOfWeek = m.dayOfWeek;
    if (m.schedule) d.schedule = scheduleOf(*m.schedule);
    d.status = m.status;
    if (m.holiday) d.holiday = Holiday{m.holiday->id, m.holiday->name, m.holiday->start, m.holiday->end};
    const QDate day = date.date();
    // Each sort key is computed once and stored beside its record, so the sort does not parse
    // times again at every comparison.
    std::vector<std::pair<QDateTime, BaseAttendanceRecord>> keyed;
    keyed.reserve(m.attendanceRecords.size());
    for (const BaseAttendanceRecordModel& r : m.attendanceRecords) {
        BaseAttendanceRecord record = recordOf(r, date);
        // The key must be taken before the record is moved into the vector.
        QDateTime at = attendance_order::startInstant(record, day);
        keyed.emplace_back(std::move(at), std::move(record));
    }
    // Stable, so records with equal keys, such as several at the epoch, keep the server's order. A
    // slot at 14:00, a record with no start and a check-in at 09:30 come out as no start, 09:30,
    // 14:00.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    d.attendanceRecords.reserve(qsizetype(keyed.size()));
    for (auto& [at, record] : keyed) d.attendanceRecords.append(std::move(record));
    return d;
}

EmpAttendanceHist toEntity(const EmployeeAttendanceHistoryModel& m) {
    EmpAttendanceHist e;
    e.status = m.status;
    for (auto it = m.attendanceRecords.cbegin(); it != m.attendanceRecords.cend(); ++it) {
        const std::optional<QDate> day = attendance_time::parseDayKey(it.key());
        // One bad key rejects the whole month; the message quotes at most its first 20 characters.
        if (!day) throw AttendanceFormatError("not a day key: " + it.key().left(20).toStdString());
        // startOfDay() gives the first moment that exists on that day, which matters in zones
        // where a clock change skips midnight. The entity keeps the original key text.
        e.attendanceRecords.insert(it.key(), toEntity(it.value(), day->startOfDay()));
    }
    const StatusCountsModel& c = m.statusCounts;
    e.statusCounts = StatusCounts{c.missingCheckout, c.complete, c.incomplete, c.absent, c.timeOff, c.holiday};
    // The model already holds pagination in a type the entity accepts, so it needs no conversion.
    e.pagination = m.pagination;
    return e;
}
