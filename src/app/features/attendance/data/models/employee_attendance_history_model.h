/*
 * Declares the month as plain value types that mirror the JSON: a month maps day keys to days, and
 * a day holds an optional schedule, an optional holiday and a list of records. Records and
 * schedules are variants whose alternatives inherit their shared fields from a common base. Dates
 * and times stay as text at this level, and toEntity() interprets them later. Optional members
 * mark values the server may leave out.
 */
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <variant>

#include "features/attendance/domain/entities/emp_attendance_hist.h"

// The employee's month as the server sends it. Polymorphic records are chosen by their exact
// "type"; any other value raises JsonReadError naming the record, the key and the value.

// "attendance_records": an array (a month without days) stands for an empty object.
struct EmptyListToMapHook {
    // Values other than arrays come back unchanged, so a wrong kind of value is left for the
    // reader that follows.
    static QJsonValue apply(const QJsonValue& value);
};
// "holiday": an array (a day without a holiday) stands for null.
struct HolidayHook {
    static QJsonValue apply(const QJsonValue& value);
};

// The fields map to hyphenated keys, such as missing-checkout and time-off. Their order matters,
// because fromMap() fills them by position.
struct StatusCountsModel {
    int missingCheckout = 0;
    int complete = 0;
    int incomplete = 0;
    int absent = 0;
    int timeOff = 0;
    int holiday = 0;
    static StatusCountsModel fromMap(const QJsonObject& json);
    bool operator==(const StatusCountsModel&) const = default;
};

// The start and end are kept as sent and are copied to the entity without being parsed.
struct HolidayModel {
    qint64 id = 0;
    LocalizedNames name;
    QString start;
    QString end;
    static HolidayModel fromMap(const QJsonObject& json);
    bool operator==(const HolidayModel&) const = default;
};

// Shared part of both schedule kinds. The type keeps the text that selected the alternative, so it
// is "fixed" or "flexible" once decoded.
struct ScheduleCommonModel {
    qint64 id = 0;
    LocalizedNames name;
    QString type;
    bool operator==(const ScheduleCommonModel&) const = default;
};
// The defaulted comparison here and in the other derived models includes the base, so the shared
// fields count too.
struct FixedScheduleModel : ScheduleCommonModel {
    qint64 gracePeriodMinutes = 0;
    bool operator==(const FixedScheduleModel&) const = default;
};
// All durations are in seconds. The two totals for used and exceeded breaks exist only in this
// model and do not reach the entity.
struct FlexibleScheduleModel : ScheduleCommonModel {
    qint64 daysOff = 0;
    qint64 requiredAttendanceSec = 0;
    qint64 allowedBreakSec = 0;
    qint64 totalUsedBreakSec = 0;
    qint64 totalExceededBreakSec = 0;
    qint64 totalAttendedSec = 0;
    bool operator==(const FlexibleScheduleModel&) const = default;
};
using ScheduleBaseModel = std::variant<FixedScheduleModel, FlexibleScheduleModel>;
// Throws for an unknown type, so the returned variant always holds a fully read schedule.
ScheduleBaseModel scheduleFromMap(const QJsonObject& json);

struct AttendanceCommonModel {
    qint64 id = 0;
    QString scannedFrom;
    // Empty when there is no check-in; such a record sorts first in its day unless it has a slot.
    std::optional<QString> start;
    std::optional<QString> end;
    std::optional<QString> status;
    bool operator==(const AttendanceCommonModel&) const = default;
};
struct FixedAttendanceModel : AttendanceCommonModel {
    std::optional<qint64> lateByMin;
    bool operator==(const FixedAttendanceModel&) const = default;
};
struct FlexibleAttendanceModel : AttendanceCommonModel {
    // A double because the value is read as a real number, unlike the whole-second break fields.
    std::optional<double> attendedDurationSec;
    std::optional<qint64> usedBreakSec;
    std::optional<qint64> exceededBreakSec;
    bool operator==(const FlexibleAttendanceModel&) const = default;
};
// Adds no fields; the separate type is what lets the variant and its visitors recognise this kind.
struct AdHocAttendanceModel : AttendanceCommonModel {
    bool operator==(const AdHocAttendanceModel&) const = default;
};
using BaseAttendanceModel = std::variant<FixedAttendanceModel, FlexibleAttendanceModel, AdHocAttendanceModel>;
BaseAttendanceModel attendanceFromMap(const QJsonObject& json);

// Positional like the other small models here: fromMap() lists the values in field order, so
// moving a field means changing both.
struct SlotModel {
    qint64 id = 0;
    QString start;
    QString end;
    // A whole number as sent, not a bool; the entity receives it as an int.
    qint64 endsNextDay = 0;
    QString period;
    std::optional<QString> notes;
    static SlotModel fromMap(const QJsonObject& json);
    bool operator==(const SlotModel&) const = default;
};

struct BreakModel {
    qint64 id = 0;
    QString start;
    // A break may lack an end and a duration; neither is worked out from the other.
    std::optional<QString> end;
    std::optional<qint64> durationSec;
    static BreakModel fromMap(const QJsonObject& json);
    bool operator==(const BreakModel&) const = default;
};

// The type is that of the record, while the attendance variant was chosen by the type inside the
// nested object.
struct RecordCommonModel {
    QString type;
    BaseAttendanceModel attendance;
    bool operator==(const RecordCommonModel&) const = default;
};
struct FixedAttendanceRecordModel : RecordCommonModel {
    // Empty for a record without a slot, which is then ordered by its check-in.
    std::optional<SlotModel> slot;
    bool operator==(const FixedAttendanceRecordModel&) const = default;
};
struct FlexibleAttendanceRecordModel : RecordCommonModel {
    QList<BreakModel> breaks;
    bool operator==(const FlexibleAttendanceRecordModel&) const = default;
};
// The ad-hoc record, which wraps an attendance; AdHocAttendanceModel, spelled with a capital H, is
// the attendance inside.
struct AdhocAttendanceRecordModel : RecordCommonModel {
    bool operator==(const AdhocAttendanceRecordModel&) const = default;
};
using BaseAttendanceRecordModel =
    std::variant<FixedAttendanceRecordModel, FlexibleAttendanceRecordModel, AdhocAttendanceRecordModel>;
BaseAttendanceRecordModel attendanceRecordFromMap(const QJsonObject& json);

struct DayRecordModel {
    QString dayOfWeek;
    std::optional<ScheduleBaseModel> schedule;
    // In the order the server sent them; sorting happens only in the conversion to entities.
    QList<BaseAttendanceRecordModel> attendanceRecords;
    std::optional<QString> status;
    std::optional<HolidayModel> holiday;
    static DayRecordModel fromMap(const QJsonObject& json);
    bool operator==(const DayRecordModel&) const = default;
};

struct EmployeeAttendanceHistoryModel {
    QString status;
    QMap<QString, DayRecordModel> attendanceRecords;  // key order: date order for day keys
    StatusCountsModel statusCounts;
    PaginationAttModel pagination;
    static EmployeeAttendanceHistoryModel fromMap(const QJsonObject& json);
    // Gives the status and the number of days, without any record content.
    QString describe() const;
    bool operator==(const EmployeeAttendanceHistoryModel&) const = default;
};
