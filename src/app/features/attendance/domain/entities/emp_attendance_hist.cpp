/*
 * Decides from the recorded shifts which one is open, which day is current and when the person
 * checked in. The history's methods that take a clock start from todayOf, which gathers today's
 * and yesterday's days with flags about them, and then choose from that snapshot. Yesterday
 * matters because a shift may end on the next day or still lack an end. Records are variants, so
 * the free functions visit them to reach the common part or the rules of the concrete kind.
 */
#include "features/attendance/domain/entities/emp_attendance_hist.h"

#include "core/helpers/clock.h"
#include "features/attendance/domain/entities/attendance_status.h"
#include "features/attendance/domain/entities/attendance_time.h"

using attendance_status::isInactive;

// The explicit reference return type keeps the lambda from returning a copy; the result refers
// into the variant and must not outlive it.
const AttendanceCommon& commonOf(const BaseAttendance& attendance) {
    return std::visit([](const auto& a) -> const AttendanceCommon& { return a; }, attendance);
}

const RecordCommon& commonOf(const BaseAttendanceRecord& record) {
    return std::visit([](const auto& r) -> const RecordCommon& { return r; }, record);
}

QString shiftStatus(const BaseAttendanceRecord& record, const QDateTime& now) {
    return std::visit([&now](const auto& r) { return r.shiftStatus(now); }, record);
}

bool currentTimePassed(const BaseAttendanceRecord& record, const QDateTime& now) {
    return std::visit([&now](const auto& r) { return r.currentTimePassed(now); }, record);
}

bool RecordCommon::isAbsent() const { return att().status == attendance_status::kAbsent; }
bool RecordCommon::isTimeOff() const { return att().status == attendance_status::kTimeOff; }
bool RecordCommon::isHoliday() const { return att().status == attendance_status::kHoliday; }
bool RecordCommon::isInActive() const { return isInactive(att().status); }
bool RecordCommon::isToday(const QDateTime& now) const {
    return date.toLocalTime().date() == now.toLocalTime().date();
}

bool FixedAttendanceRecord::currentTimePassed(const QDateTime& now) const {
    if (!slot || slot->end.isEmpty()) return false;
    const std::optional<attendance_time::HourMinute> end = attendance_time::parseTimeOfDay(slot->end);
    if (!end) return false;
    QDate base = date.toLocalTime().date();
    // A 22:00 to 06:00 slot on a 5 March record with endsNextDay 1 ends on 6 March at 06:00;
    // without the added day it would count as over before it began.
    if (slot->endsNextDay == 1) base = base.addDays(1);
    return now > attendance_time::atHM(base, end->hour, end->minute);
}

QString FixedAttendanceRecord::shiftStatus(const QDateTime& now) const {
    const AttendanceCommon& a = att();
    const QString s = a.status.value_or(QStringLiteral("N/A"));
    const bool passed = currentTimePassed(now);
    // Until today's slot end has passed, missing times are normal, so the status is passed on
    // unchanged.
    if (!passed && isToday(now)) return s;
    const bool notAbsent = a.status != attendance_status::kAbsent;
    // After the slot end a missing end alone makes the shift incomplete; on another day whose end
    // has not passed or cannot be read, both times are required. A missing status counts as not
    // absent, so it can become "incomplete" instead of "N/A".
    if (notAbsent && ((passed && !a.hasEnd()) || (!passed && (!a.hasEnd() || !a.hasStart()))))
        return QStringLiteral("incomplete");
    return s;
}

QString FixedAttendanceRecord::shiftSlotString(bool arabic) const {
    if (!slot) return {};
    return QChar(0x202A) + attendance_time::formatToAmPm(slot->start, arabic) + QStringLiteral(" - ") +
           attendance_time::formatToAmPm(slot->end, arabic) + QChar(0x202C);
}

QString FixedAttendanceRecord::shiftDuration() const {
    const QString period = slot ? attendance_time::capitalizeWords(slot->period) : QString();
    return u' ' + period + QStringLiteral(" shift ") + QChar(0x202A) + u'(' + shiftSlotString(false) + u')' + QChar(0x202C);
}

bool FlexibleAttendanceRecord::currentTimePassed(const QDateTime& now) const {
    const AttendanceCommon& a = att();
    if (!a.hasEnd()) return false;
    const std::optional<QDateTime> end = attendance_time::tryParseDateTime(*a.end);
    return end && now > *end;
}

QString FlexibleAttendanceRecord::shiftStatus(const QDateTime& now) const {
    const AttendanceCommon& a = att();
    if (!currentTimePassed(now) && (!a.hasEnd() || !a.hasStart()) && a.status != attendance_status::kAbsent)
        return QStringLiteral("incomplete");
    return a.status.value_or(QStringLiteral("incomplete"));
}

std::optional<Break> FlexibleAttendanceRecord::openedBreak() const {
    // A missing and an empty end both mean the break is still running; breaks before the last are
    // not examined.
    if (breaks.isEmpty() || (breaks.last().end && !breaks.last().end->isEmpty())) return std::nullopt;
    return breaks.last();
}

QString AdhocAttendanceRecord::shiftStatus(const QDateTime&) const {
    return att().hasEnd() ? QStringLiteral("attended") : QStringLiteral("incomplete");
}

bool DayRecord::isAbsent() const { return status == attendance_status::kAbsent; }
bool DayRecord::isTimeOff() const { return status == attendance_status::kTimeOff; }
bool DayRecord::isHoliday() const { return status == attendance_status::kHoliday; }
bool DayRecord::isInActive() const { return isInactive(status); }

// Walks back to the last record that is not inactive, which may already have an end. The pointer
// refers into attendanceRecords, so a change to the list can invalidate it.
const BaseAttendanceRecord* DayRecord::lastOpened() const {
    for (auto it = attendanceRecords.crbegin(); it != attendanceRecords.crend(); ++it)
        if (!commonOf(*it).isInActive()) return &*it;
    return nullptr;
}

bool DayRecord::noOpenShifts() const {
    if (attendanceRecords.isEmpty() || isInActive()) return true;
    const BaseAttendanceRecord* last = lastOpened();
    if (!last) return false;
    return commonOf(*last).att().hasEnd();
}

bool DayRecord::hasNightShift() const {
    if (attendanceRecords.isEmpty()) return false;
    const BaseAttendanceRecord* last = lastOpened();
    const auto* fixed = last ? std::get_if<FixedAttendanceRecord>(last) : nullptr;
    return fixed && fixed->slot && fixed->slot->endsNextDay == 1 && !fixed->isInActive() && !fixed->att().hasEnd();
}

// One instant's view of the history: both pointers refer into attendanceRecords, so it must not
// outlive the history or a change to it.
struct EmpAttendanceHist::Today {
    QDateTime now;  // local
    const DayRecord* today = nullptr;
    const DayRecord* yesterday = nullptr;
    bool todayHasAttendance = false;
    bool hasNightShift = false;
    bool tNo = true;  // today has no open shift (or no day)
    bool yNo = true;
};

const DayRecord& EmpAttendanceHist::emptyDayRecord() {
    static const DayRecord empty;
    return empty;
}

EmpAttendanceHist::Today EmpAttendanceHist::todayOf(const Clock& clock) const {
    Today t;
    // The clock is read once, so the date, both lookups and later comparisons agree even when
    // midnight falls during the call.
    t.now = clock.now().toLocalTime();
    const QDate date = t.now.date();
    auto find = [this](const QDate& d) -> const DayRecord* {
        const auto it = attendanceRecords.constFind(attendance_time::dayKey(d));
        return it == attendanceRecords.cend() ? nullptr : &it.value();
    };
    t.today = find(date);
    t.yesterday = find(date.addDays(-1));
    if (t.today)
        for (const BaseAttendanceRecord& r : t.today->attendanceRecords)
            if (!commonOf(r).isInActive() && commonOf(r).att().hasStart()) {
                t.todayHasAttendance = true;
                break;
            }
    // Yesterday's unfinished night shift counts until an active record of today has a start.
    t.hasNightShift = (t.today && t.today->hasNightShift()) ||
                      (t.yesterday && t.yesterday->hasNightShift() && !t.todayHasAttendance);
    // A missing day counts as having no open shift, so a false tNo or yNo proves that day's
    // pointer is not null; checkOpenshift dereferences on that ground.
    t.tNo = !t.today || t.today->noOpenShifts();
    t.yNo = !t.yesterday || t.yesterday->noOpenShifts();
    return t;
}

const DayRecord* EmpAttendanceHist::todayRecord(const Clock& clock) const { return todayOf(clock).today; }
const DayRecord* EmpAttendanceHist::yesterdayRecord(const Clock& clock) const { return todayOf(clock).yesterday; }
bool EmpAttendanceHist::todayHasAttendance(const Clock& clock) const { return todayOf(clock).todayHasAttendance; }
bool EmpAttendanceHist::hasNightShift(const Clock& clock) const { return todayOf(clock).hasNightShift; }

const BaseAttendanceRecord* EmpAttendanceHist::checkOpenshift(const Today& t) const {
    if (t.hasNightShift) {
        if (t.today && !t.today->noOpenShifts()) return t.today->lastOpened();
        return t.yesterday ? t.yesterday->lastOpened() : nullptr;
    }
    if (t.todayHasAttendance && !t.tNo) return t.today->lastOpened();
    // A shift left open yesterday is still returned today, even if it was no night shift, until
    // today has a start.
    if (!t.yNo && !t.todayHasAttendance) return t.yesterday->lastOpened();
    return nullptr;
}

const BaseAttendanceRecord* EmpAttendanceHist::openShiftBaseAtt(const Clock& clock) const {
    return checkOpenshift(todayOf(clock));
}

const DayRecord& EmpAttendanceHist::currentShift(const Clock& clock) const {
    const Today t = todayOf(clock);
    // With a slot ending at 06:00, yesterday stays current up to and including 06:00, then today
    // takes over. A true hasNightShift proves the list is not empty, so last() is valid.
    if (t.yesterday && t.yesterday->hasNightShift() && !currentTimePassed(t.yesterday->attendanceRecords.last(), t.now))
        return *t.yesterday;
    if (t.today) return *t.today;
    return emptyDayRecord();
}

QDateTime EmpAttendanceHist::startOf(const DayRecord* day, const Today& t) const {
    const BaseAttendanceRecord* last = day ? day->lastOpened() : nullptr;
    if (last && commonOf(*last).att().hasStart())
        if (std::optional<QDateTime> start = attendance_time::tryParseDateTime(*commonOf(*last).att().start))
            return *start;
    // Reached without a day, an active record or a readable start; the fallback is the current
    // day's midnight, even when `day` is yesterday.
    return t.now.date().startOfDay();
}

QDateTime EmpAttendanceHist::checkInTimeDate(const Clock& clock) const {
    const Today t = todayOf(clock);
    // This test must come first. At 02:00, with yesterday's night shift begun at 21:58 and a day
    // shift of today not yet started, tNo is false; the next test would be skipped and
    // startOf(t.today) would give midnight instead of 21:58.
    if (t.hasNightShift && !t.yNo && !t.todayHasAttendance) return startOf(t.yesterday, t);
    if (t.tNo && !t.todayHasAttendance) return t.yNo ? t.now.date().startOfDay() : startOf(t.yesterday, t);
    return startOf(t.today, t);
}

QString EmpAttendanceHist::checkInTime(const Clock& clock) const { return formatTime(checkInTimeDate(clock)); }

QString EmpAttendanceHist::formatTime(const QDateTime& value) { return attendance_time::formatTime(value); }

QString EmpAttendanceHist::describe() const {
    return QStringLiteral("EmpAttendanceHist(status: %1, days: %2, complete: %3, incomplete: %4, absent: %5)")
        .arg(status)
        .arg(attendanceRecords.size())
        .arg(statusCounts.complete)
        .arg(statusCounts.incomplete)
        .arg(statusCounts.absent);
}

bool EmpAttendanceHist::operator==(const EmpAttendanceHist& o) const {
    // The records come last, so a difference in the short fields ends the comparison before the
    // days are walked. The counts are listed one by one, so a new count takes part only once it is
    // added here.
    return status == o.status && statusCounts.absent == o.statusCounts.absent &&
           statusCounts.complete == o.statusCounts.complete && statusCounts.incomplete == o.statusCounts.incomplete &&
           pagination == o.pagination && attendanceRecords == o.attendanceRecords;
}
