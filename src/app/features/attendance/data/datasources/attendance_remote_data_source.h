#pragma once

#include <memory>

#include "features/attendance/api/attendance_data_source.h"
#include "features/attendance/data/models/employee_attendance_history_model.h"

class RestClient;

class AttendanceRemoteDataSource final : public AttendanceDataSource {
public:
    explicit AttendanceRemoteDataSource(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<AttendanceHistoryResponse> getAttendanceHistory(ApiPaginationParams params) override;
    QCoro::Task<EmployeeAttendanceHistoryModel> getEmployeeAttendanceHistory(std::optional<QJsonObject> body) override;

private:
    std::shared_ptr<RestClient> client_;
};
