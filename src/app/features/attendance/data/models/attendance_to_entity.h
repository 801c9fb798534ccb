#pragma once

#include "features/attendance/api/attendance_history_response.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"
#include "features/attendance/domain/entities/attendance_history_entity.h"
#include "features/attendance/domain/entities/emp_attendance_hist.h"

// Wire records to entities. A date text that does not parse (a day key, a record's start, end or
// date) raises AttendanceFormatError.
AttendanceRecordEntity toEntity(const AttendanceRecord& model);
AttendanceHistoryEntity toEntity(const AttendanceHistoryResponse& model);
DayRecord toEntity(const DayRecordModel& model, const QDateTime& date);
EmpAttendanceHist toEntity(const EmployeeAttendanceHistoryModel& model);

namespace attendance_order {
// Where a record of the day sorts: a fixed record with a slot by the slot's start, any other by
// its check-in's time of day, a record without either first (the epoch).
QDateTime startInstant(const BaseAttendanceRecord& record, const QDate& day);
}  // namespace attendance_order
