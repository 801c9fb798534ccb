/*
 * Passes the optional request body to the shared repository and returns the repository's result,
 * adding no state or rules of its own.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/attendance/domain/repositories/attendance_repository.h"

// The signed-in employee's month; no body asks for the current one.
class EmployeeAttendanceHistoryUseCase final
    : public BaseUseCase<EmpAttendanceHist, std::optional<QJsonObject>> {
public:
    explicit EmployeeAttendanceHistoryUseCase(std::shared_ptr<AttendanceRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<EmpAttendanceHist>> operator()(std::optional<QJsonObject> body) override {
        // Returns the repository's task directly, with no coroutine here; the repository must not
        // be null.
        return repository_->getEmployeeAttendanceHistory(std::move(body));
    }

private:
    std::shared_ptr<AttendanceRepository> repository_;
};
