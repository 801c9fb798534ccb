/*
 * Interface through which attendance data is fetched asynchronously: one coroutine yields a paged
 * history, the other an employee's month, both wrapped in Result and both left to the implementing
 * class.
 */
#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <optional>

#include "core/helpers/result.h"
#include "core/networking/paging/page_request.h"
#include "features/attendance/domain/entities/attendance_history_entity.h"
#include "features/attendance/domain/entities/emp_attendance_hist.h"

class AttendanceRepository {
public:
    virtual ~AttendanceRepository() = default;
    virtual QCoro::Task<Result<AttendanceHistoryEntity>> getAttendanceHistory(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<EmpAttendanceHist>> getEmployeeAttendanceHistory(std::optional<QJsonObject> body) = 0;
};
