#pragma once

#include <memory>

#include "features/attendance/api/attendance_data_source.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"

class RestClient;
class SessionSnapshotSource;

// The location lists go with the location token on a bound device; a personal device has none
// and sends its user token instead (a request without a token would end its session).
class AttendanceRemoteDataSource final : public AttendanceDataSource {
public:
    AttendanceRemoteDataSource(std::shared_ptr<RestClient> client, std::shared_ptr<const SessionSnapshotSource> snapshots)
        : client_(std::move(client)), snapshots_(std::move(snapshots)) {}

    QCoro::Task<AttendanceHistoryResponse> getAttendanceHistory(ApiPaginationParams params) override;
    QCoro::Task<EmployeeAttendanceHistoryModel> getEmployeeAttendanceHistory(std::optional<QJsonObject> body) override;

private:
    std::shared_ptr<RestClient> client_;
    std::shared_ptr<const SessionSnapshotSource> snapshots_;
};
