#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <optional>

#include "core/networking/paging/page_request.h"
#include "features/attendance/api/attendance_history_response.h"

struct EmployeeAttendanceHistoryModel;

// The attendance calls of the tenant server. Both raise the REST client's exceptions, and the
// decoder's errors for an answer that does not decode.
class AttendanceDataSource {
public:
    virtual ~AttendanceDataSource() = default;
    // A first page posts {"query": …} to the list address; a later one posts to the next-page
    // address with the query appended. Sent with the location token.
    virtual QCoro::Task<AttendanceHistoryResponse> getAttendanceHistory(ApiPaginationParams params) = 0;
    // Posts the map (or an empty one) with "ver": "v5" unless it has a "ver".
    virtual QCoro::Task<EmployeeAttendanceHistoryModel> getEmployeeAttendanceHistory(
        std::optional<QJsonObject> body) = 0;
};
