/*
 * Decodes the server's JSON into the location list and the employee month. Each fromMap() reads
 * its own fields and hands nested objects to the next decoder, so a month descends through days,
 * records and attendances. Where a record has variants, its "type" text picks the alternative
 * before the other fields are read. Errors are thrown and not caught here, so one bad nested value
 * fails the whole decode.
 */
#include <QJsonArray>

#include "core/helpers/json_read_record.h"
#include "features/attendance/api/attendance_history_response.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"

namespace rec = json_read::record;

namespace {

QString key(const char* name) { return QString::fromLatin1(name); }

// Copies every member of the object under its own key, so the sender decides which languages
// appear.
LocalizedNames namesOf(const QJsonObject& json, const QString& field) {
    LocalizedNames names;
    const QJsonObject object = rec::object(json, field);
    for (auto it = object.begin(); it != object.end(); ++it) names.insert(it.key(), rec::textOf(it.value(), field));
    return names;
}

// Marked noreturn so that decoders can end with this call and need no return value after it.
[[noreturn]] void unknownType(const char* record, const QJsonObject& json) {
    const QJsonValue value = json.value(key("type"));
    // Tells an absent key from a wrong value: without a type the message ends in: unknown "type"
    // value missing.
    const QString found = value.isUndefined() ? QStringLiteral("missing") : json_read::text(value);
    throw JsonReadError(std::string(record) + ": unknown \"type\" value " + found.toStdString());
}

// Keeps the array's order. Each element must pass objectOf() before read sees it, and what is the
// label given for that check.
template <class T, class Read>
QList<T> listOf(const QJsonArray& array, const QString& what, Read read) {
    QList<T> out;
    out.reserve(array.size());
    for (const QJsonValue& v : array) out.append(read(rec::objectOf(v, what)));
    return out;
}

// Takes the shared base by reference, so all three attendance kinds fill these fields through one
// function. The id and scanned_from use the plain readers, while start, end and status may be
// absent.
void readCommon(AttendanceCommonModel& m, const QJsonObject& json) {
    m.id = rec::whole(json, key("id"));
    m.scannedFrom = rec::text(json, key("scanned_from"));
    m.start = rec::optText(json, key("start"));
    m.end = rec::optText(json, key("end"));
    m.status = rec::optText(json, key("status"));
}

}  // namespace

// Location list.

UserDetails UserDetails::fromMap(const QJsonObject& json) {
    return UserDetails{rec::text(json, key("name")), rec::optText(json, key("contact")), rec::optText(json, key("role")),
                       rec::optText(json, key("email"))};
}

SlotDetails SlotDetails::fromMap(const QJsonObject& json) {
    SlotDetails s;
    s.id = rec::whole(json, key("id"));
    s.scheduleTemplateId = rec::whole(json, key("schedule_template_id"));
    s.day = rec::text(json, key("day"));
    s.startTime = rec::text(json, key("start_time"));
    s.endTime = rec::text(json, key("end_time"));
    s.period = rec::text(json, key("period"));
    // Read as a whole number, unlike is_active below, which is read as a flag.
    s.endsNextDay = rec::whole(json, key("ends_next_day"));
    s.notes = rec::optText(json, key("notes"));
    s.isActive = rec::flag(json, key("is_active"));
    return s;
}

AttendanceRecord AttendanceRecord::fromMap(const QJsonObject& json) {
    AttendanceRecord r;
    r.start = rec::text(json, key("start"));
    r.end = rec::optText(json, key("end"));
    r.status = rec::optText(json, key("status"));
    r.employeeId = rec::text(json, key("employee_id"));
    r.userId = rec::whole(json, key("user_id"));
    r.date = rec::text(json, key("date"));
    r.userDetails = UserDetails::fromMap(rec::object(json, key("user_details")));
    // A record without a slot keeps the field empty instead of holding a default slot.
    if (const auto slot = rec::optObject(json, key("slot"))) r.slot = SlotDetails::fromMap(*slot);
    return r;
}

AttendanceHistoryResponse AttendanceHistoryResponse::fromMap(const QJsonObject& json) {
    AttendanceHistoryResponse response;
    // When there is no list the field stays null, which is kept distinct from an empty list here,
    // in describe() and in the entity.
    if (const auto list = rec::optList(json, key("attendances")))
        response.attendances = listOf<AttendanceRecord>(*list, key("attendances"), &AttendanceRecord::fromMap);
    response.pagination = PaginationModel::fromMap(rec::object(json, key("pagination")));
    return response;
}

// Two records and no further page give "AttendanceHistoryResponse(attendances: 2, next: no)"; the
// URL itself is left out of the text.
QString AttendanceHistoryResponse::describe() const {
    return QStringLiteral("AttendanceHistoryResponse(attendances: %1, next: %2)")
        .arg(attendances ? QString::number(attendances->size()) : QStringLiteral("null"),
             pagination.nextPageUrl ? QStringLiteral("yes") : QStringLiteral("no"));
}

// Employee month.

QJsonValue EmptyListToMapHook::apply(const QJsonValue& value) { return value.isArray() ? QJsonValue(QJsonObject()) : value; }
// The array's content is not looked at, so a filled array also becomes null; anything that is not
// an array passes unchanged.
QJsonValue HolidayHook::apply(const QJsonValue& value) { return value.isArray() ? QJsonValue(QJsonValue::Null) : value; }

StatusCountsModel StatusCountsModel::fromMap(const QJsonObject& json) {
    // A count that is not sent becomes 0, so {"complete":20} gives 20 for complete and 0 for the
    // other five. The calls below are positional and must follow the field order of
    // StatusCountsModel.
    auto count = [&json](const char* name) { return int(rec::optWhole(json, key(name)).value_or(0)); };
    return StatusCountsModel{count("missing-checkout"), count("complete"), count("incomplete"),
                             count("absent"),           count("time-off"), count("holiday")};
}

HolidayModel HolidayModel::fromMap(const QJsonObject& json) {
    return HolidayModel{rec::whole(json, key("id")), namesOf(json, key("name")), rec::text(json, key("start")),
                        rec::text(json, key("end"))};
}

ScheduleBaseModel scheduleFromMap(const QJsonObject& json) {
    const QJsonValue type = json.value(key("type"));
    // Checked before any other field, so an unknown type is the error reported even when the id is
    // also bad. Past this point the type is either fixed or flexible; a new kind needs a change
    // here and a branch below.
    if (!type.isString() || (type.toString() != u"fixed" && type.toString() != u"flexible"))
        unknownType("ScheduleBaseModel", json);
    const ScheduleCommonModel common{rec::whole(json, key("id")), namesOf(json, key("name")), type.toString()};
    if (common.type == u"fixed") {
        FixedScheduleModel m;
        // Assigns only the base part of the model, leaving the fields of the derived type to be
        // read next.
        static_cast<ScheduleCommonModel&>(m) = common;
        m.gracePeriodMinutes = rec::whole(json, key("grace_period_minutes"));
        return m;
    }
    FlexibleScheduleModel m;
    static_cast<ScheduleCommonModel&>(m) = common;
    m.daysOff = rec::whole(json, key("days_off"));
    m.requiredAttendanceSec = rec::whole(json, key("required_attendance_sec"));
    m.allowedBreakSec = rec::whole(json, key("allowed_break_sec"));
    m.totalUsedBreakSec = rec::whole(json, key("total_used_break_sec"));
    m.totalExceededBreakSec = rec::whole(json, key("total_exceeded_break_sec"));
    m.totalAttendedSec = rec::whole(json, key("total_attended_sec"));
    return m;
}

BaseAttendanceModel attendanceFromMap(const QJsonObject& json) {
    const QJsonValue type = json.value(key("type"));
    // A type that is not a string matches no branch below and so ends in unknownType().
    const QString text = type.isString() ? type.toString() : QString();
    if (text == u"fixed") {
        FixedAttendanceModel m;
        readCommon(m, json);
        m.lateByMin = rec::optWhole(json, key("late_by_min"));
        return m;
    }
    if (text == u"flexible") {
        FlexibleAttendanceModel m;
        readCommon(m, json);
        // The attended time may have a fraction, so it is read as a real number; the break times
        // are whole seconds.
        m.attendedDurationSec = rec::optReal(json, key("attended_duration_sec"));
        m.usedBreakSec = rec::optWhole(json, key("used_break_sec"));
        m.exceededBreakSec = rec::optWhole(json, key("exceeded_break_sec"));
        return m;
    }
    if (text == u"ad-hoc") {
        // This kind has no fields beyond the common ones, but it keeps its own type so that the
        // variant can tell it apart.
        AdHocAttendanceModel m;
        readCommon(m, json);
        return m;
    }
    unknownType("BaseAttendanceModel", json);
}

SlotModel SlotModel::fromMap(const QJsonObject& json) {
    return SlotModel{rec::whole(json, key("id")),         rec::text(json, key("start")),
                     rec::text(json, key("end")),          rec::whole(json, key("ends_next_day")),
                     rec::text(json, key("period")),       rec::optText(json, key("notes"))};
}

BreakModel BreakModel::fromMap(const QJsonObject& json) {
    return BreakModel{rec::whole(json, key("id")), rec::text(json, key("start")), rec::optText(json, key("end")),
                      rec::optWhole(json, key("duration_sec"))};
}

BaseAttendanceRecordModel attendanceRecordFromMap(const QJsonObject& json) {
    const QJsonValue typeValue = json.value(key("type"));
    const QString type = typeValue.isString() ? typeValue.toString() : QString();
    // Delays reading the nested attendance until a branch has accepted the record's type, so an
    // unknown record type is reported first. The nested object carries a "type" of its own, which
    // attendanceFromMap() checks separately.
    auto common = [&json, &type] {
        return RecordCommonModel{type, attendanceFromMap(rec::object(json, key("attendance")))};
    };
    if (type == u"fixed") {
        FixedAttendanceRecordModel m{common(), std::nullopt};
        if (const auto slot = rec::optObject(json, key("slot"))) m.slot = SlotModel::fromMap(*slot);
        return m;
    }
    if (type == u"flexible") {
        FlexibleAttendanceRecordModel m{common(), {}};
        // Uses the plain list reader, while the slot of a fixed record above is optional.
        m.breaks = listOf<BreakModel>(rec::list(json, key("breaks")), key("breaks"), &BreakModel::fromMap);
        return m;
    }
    if (type == u"ad-hoc") return AdhocAttendanceRecordModel{common()};
    unknownType("BaseAttendanceRecordModel", json);
}

DayRecordModel DayRecordModel::fromMap(const QJsonObject& json) {
    DayRecordModel d;
    d.dayOfWeek = rec::text(json, key("dayOfWeek"));
    // A day may come without a schedule, but one that is present must decode fully.
    if (const auto schedule = rec::optObject(json, key("schedule"))) d.schedule = scheduleFromMap(*schedule);
    d.attendanceRecords = listOf<BaseAttendanceRecordModel>(rec::list(json, key("attendance_records")),
                                                            key("attendance_records"), &attendanceRecordFromMap);
    d.status = rec::optText(json, key("status"));
    // The hook's result is wrapped under the same key so that optObject() can read it as usual. An
    // absent holiday is Undefined, which QJsonObject does not store, so it stays absent.
    QJsonObject hooked{{key("holiday"), HolidayHook::apply(json.value(key("holiday")))}};
    if (const auto holiday = rec::optObject(hooked, key("holiday"))) d.holiday = HolidayModel::fromMap(*holiday);
    return d;
}

EmployeeAttendanceHistoryModel EmployeeAttendanceHistoryModel::fromMap(const QJsonObject& json) {
    EmployeeAttendanceHistoryModel m;
    m.status = rec::text(json, key("status"));
    // Same wrapping as for the holiday: an array turns into an object with no members, so the loop
    // below adds no days.
    const QJsonObject hooked{{key("attendance_records"), EmptyListToMapHook::apply(json.value(key("attendance_records")))}};
    const QJsonObject days = rec::object(hooked, key("attendance_records"));
    // The day key doubles as the label for objectOf(), so a value that is not an object can be
    // traced to its day. Keys are not checked as dates here; toEntity() does that.
    for (auto it = days.begin(); it != days.end(); ++it)
        m.attendanceRecords.insert(it.key(), DayRecordModel::fromMap(rec::objectOf(it.value(), it.key())));
    m.statusCounts = StatusCountsModel::fromMap(rec::object(json, key("status_counts")));
    const QJsonObject page = rec::object(json, key("pagination"));
    m.pagination = PaginationAttModel{rec::optText(page, key("next_page_url")), rec::optText(page, key("prev_page_url"))};
    return m;
}

QString EmployeeAttendanceHistoryModel::describe() const {
    return QStringLiteral("EmployeeAttendanceHistoryModel(status: %1, days: %2)").arg(status).arg(attendanceRecords.size());
}
