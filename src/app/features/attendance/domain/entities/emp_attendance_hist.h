#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

class Clock;

// Texts by language code ("en", "ar").
using LocalizedNames = QMap<QString, QString>;

struct Holiday {
    qint64 id = 0;
    LocalizedNames name;
    QString start;
    QString end;
    bool operator==(const Holiday&) const = default;
};

struct ScheduleCommon {
    qint64 id = 0;
    LocalizedNames name;
    QString type;
    bool operator==(const ScheduleCommon&) const = default;
};
struct FixedSchedule : ScheduleCommon {
    int gracePeriodMinutes = 0;
    bool operator==(const FixedSchedule&) const = default;
};
struct FlexibleSchedule : ScheduleCommon {
    int daysOff = 0;
    qint64 requiredAttendanceSec = 0;
    qint64 allowedBreakSec = 0;
    qint64 totalAttendedSec = 0;
    bool operator==(const FlexibleSchedule&) const = default;
};
using ScheduleBase = std::variant<FixedSchedule, FlexibleSchedule>;

// One check-in; equality leaves out the status.
struct AttendanceCommon {
    qint64 id = 0;
    QString scannedFrom;
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> status;
    bool sameAs(const AttendanceCommon& o) const {
        return id == o.id && scannedFrom == o.scannedFrom && start == o.start && end == o.end;
    }
    bool hasStart() const { return start && !start->isEmpty(); }
    bool hasEnd() const { return end && !end->isEmpty(); }
};
struct FixedAttendance : AttendanceCommon {
    std::optional<qint64> lateByMin;
    bool operator==(const FixedAttendance& o) const { return sameAs(o) && lateByMin == o.lateByMin; }
};
struct FlexibleAttendance : AttendanceCommon {
    std::optional<double> attendedDurationSec;
    std::optional<qint64> usedBreakSec;
    std::optional<qint64> exceededBreakSec;
    bool operator==(const FlexibleAttendance& o) const {
        return sameAs(o) && attendedDurationSec == o.attendedDurationSec && usedBreakSec == o.usedBreakSec &&
               exceededBreakSec == o.exceededBreakSec;
    }
};
struct AdHocAttendance : AttendanceCommon {
    bool operator==(const AdHocAttendance& o) const { return sameAs(o); }
};
using BaseAttendance = std::variant<FixedAttendance, FlexibleAttendance, AdHocAttendance>;
const AttendanceCommon& commonOf(const BaseAttendance& attendance);

struct Slot {
    qint64 id = 0;
    QString start;  // time of day
    QString end;
    int endsNextDay = 0;
    QString period;
    std::optional<QString> notes;
    bool operator==(const Slot&) const = default;
};

// A break; equality leaves out the id.
struct Break {
    qint64 id = 0;
    QString start;
    std::optional<QString> end;
    std::optional<qint64> durationSec;
    bool operator==(const Break& o) const { return start == o.start && end == o.end && durationSec == o.durationSec; }
};

// What every kind of record of a day shares: its type, its attendance and the day's date.
struct RecordCommon {
    QString type;
    BaseAttendance attendance;
    QDateTime date;  // local midnight of the day

    const AttendanceCommon& att() const { return commonOf(attendance); }
    bool isAbsent() const;
    bool isTimeOff() const;
    bool isHoliday() const;
    bool isInActive() const;
    bool isToday(const QDateTime& now) const;
    bool operator==(const RecordCommon&) const = default;
};
struct FixedAttendanceRecord : RecordCommon {
    std::optional<Slot> slot;

    // The slot's end has passed: the end on the record's own day, a day later when it ends next day.
    bool currentTimePassed(const QDateTime& now) const;
    QString shiftStatus(const QDateTime& now) const;
    // U+202A "8:00 AM - 4:00 PM" U+202C; empty without a slot.
    QString shiftSlotString(bool arabic) const;
    // " Morning shift (…)".
    QString shiftDuration() const;
    bool operator==(const FixedAttendanceRecord&) const = default;
};
struct FlexibleAttendanceRecord : RecordCommon {
    QList<Break> breaks;

    bool currentTimePassed(const QDateTime& now) const;
    QString shiftStatus(const QDateTime& now) const;
    // The last break while it has no end.
    std::optional<Break> openedBreak() const;
    bool operator==(const FlexibleAttendanceRecord&) const = default;
};
struct AdhocAttendanceRecord : RecordCommon {
    bool currentTimePassed(const QDateTime&) const { return false; }
    QString shiftStatus(const QDateTime&) const;
    bool operator==(const AdhocAttendanceRecord&) const = default;
};
using BaseAttendanceRecord = std::variant<FixedAttendanceRecord, FlexibleAttendanceRecord, AdhocAttendanceRecord>;
const RecordCommon& commonOf(const BaseAttendanceRecord& record);
QString shiftStatus(const BaseAttendanceRecord& record, const QDateTime& now);
bool currentTimePassed(const BaseAttendanceRecord& record, const QDateTime& now);

struct DayRecord {
    QString dayOfWeek;
    std::optional<ScheduleBase> schedule;
    QList<BaseAttendanceRecord> attendanceRecords;
    std::optional<QString> status;
    std::optional<Holiday> holiday;

    bool isAbsent() const;
    bool isTimeOff() const;
    bool isHoliday() const;
    bool isInActive() const;
    // From the last record back, the first that is not inactive.
    const BaseAttendanceRecord* lastOpened() const;
    bool noOpenShifts() const;
    bool hasNightShift() const;
    bool operator==(const DayRecord&) const = default;
};

struct StatusCounts {
    int missingCheckout = 0;
    int complete = 0;
    int incomplete = 0;
    int absent = 0;
    int timeOff = 0;
    int holiday = 0;
    bool operator==(const StatusCounts&) const = default;
};

// The month answer's page block, kept as decoded.
struct PaginationAttModel {
    std::optional<QString> nextPageUrl;
    std::optional<QString> prevPageUrl;
    bool operator==(const PaginationAttModel&) const = default;
};

// The signed-in employee's month: days by "yyyy-MM-dd" key in date order (the server's order).
// Derived values read "now" from the clock each time.
class EmpAttendanceHist {
public:
    QString status;
    QMap<QString, DayRecord> attendanceRecords;
    StatusCounts statusCounts;
    PaginationAttModel pagination;

    static const DayRecord& emptyDayRecord();

    const DayRecord* todayRecord(const Clock& clock) const;
    // The calendar day before today.
    const DayRecord* yesterdayRecord(const Clock& clock) const;
    bool todayHasAttendance(const Clock& clock) const;
    bool hasNightShift(const Clock& clock) const;
    // The record of the open shift, or none.
    const BaseAttendanceRecord* openShiftBaseAtt(const Clock& clock) const;
    // The day of the shift in progress: yesterday while its night shift runs, else today.
    const DayRecord& currentShift(const Clock& clock) const;
    // The check-in instant of the open shift (today's local midnight without one).
    QDateTime checkInTimeDate(const Clock& clock) const;
    QString checkInTime(const Clock& clock) const;
    static QString formatTime(const QDateTime& value);

    // Counts only: no names or notes.
    QString describe() const;
    // Status, days, the absent/complete/incomplete counts and the page block.
    bool operator==(const EmpAttendanceHist& o) const;

private:
    struct Today;
    Today todayOf(const Clock& clock) const;
    const BaseAttendanceRecord* checkOpenshift(const Today& t) const;
    QDateTime startOf(const DayRecord* day, const Today& t) const;
};
