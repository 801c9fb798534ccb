// Attendance: the location's history and the employee's month, decoded into entities.
// A date text that does not parse raises AttendanceFormatError, the decoder's own error.
#include "features/attendance/api/attendance_history_response.h"
#include "features/attendance/data/models/attendance_to_entity.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"
#include "features/attendance/domain/entities/attendance_time.h"
#include "fuzz_support.h"

namespace {

// Feeds each object found in the input to the attendance decoders and, for most of them, on to the
// entity conversion. Two errors count as a proper refusal: fuzz::decodes swallows JsonReadError,
// and the wrapper here adds AttendanceFormatError. Any other exception escapes and fails the
// target.
template <class Decode>
void attendanceDecodes(Decode&& decode) {
    try {
        fuzz::decodes(decode);
    } catch (const AttendanceFormatError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::forEachObject(fuzz::json(data, size), [](const QJsonObject& o) {
        // Each decoder has its own guard, so a refusal by one does not keep the next from seeing
        // the object.
        attendanceDecodes([&] { (void)toEntity(AttendanceHistoryResponse::fromMap(o)); });
        attendanceDecodes([&] { (void)toEntity(EmployeeAttendanceHistoryModel::fromMap(o)); });
        attendanceDecodes([&] { (void)toEntity(AttendanceRecord::fromMap(o)); });
        // The day is fixed at 1 March 2025 UTC, so a failing input does not depend on the date of
        // the run.
        attendanceDecodes([&] {
            (void)toEntity(DayRecordModel::fromMap(o), QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC));
        });
        attendanceDecodes([&] { (void)attendanceRecordFromMap(o); });
        attendanceDecodes([&] { (void)attendanceFromMap(o); });
        attendanceDecodes([&] { (void)scheduleFromMap(o); });
    });
    return 0;
}
