#pragma once

#include <memory>

#include "features/attendance/api/attendance_data_source.h"
#include "features/attendance/domain/repositories/attendance_repository.h"

// Converts each answer to entities. A REST failure becomes a Failure (the network icon for a
// ServerException, the error icon otherwise); an answer that does not decode or convert becomes
// a Failure with the server-error text and is reported.
class AttendanceRepoistoryImpl final : public AttendanceRepository {
public:
    explicit AttendanceRepoistoryImpl(std::shared_ptr<AttendanceDataSource> source) : source_(std::move(source)) {}

    QCoro::Task<Result<AttendanceHistoryEntity>> getAttendanceHistory(ApiPaginationParams params) override;
    QCoro::Task<Result<EmpAttendanceHist>> getEmployeeAttendanceHistory(std::optional<QJsonObject> body) override;

    static Failure undecodable();

private:
    std::shared_ptr<AttendanceDataSource> source_;
};
