/*
 * Hands a page request to the attendance repository and returns its result unchanged; it keeps no
 * paging state between calls.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/attendance/domain/repositories/attendance_repository.h"

// One page of the location's attendance list.
class AttendanceHistoryUseCase final : public BaseUseCase<AttendanceHistoryEntity, ApiPaginationParams> {
public:
    explicit AttendanceHistoryUseCase(std::shared_ptr<AttendanceRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<Result<AttendanceHistoryEntity>> operator()(ApiPaginationParams params) override {
        return repository_->getAttendanceHistory(std::move(params));
    }

private:
    // Shared ownership keeps the repository alive at least as long as this use case.
    std::shared_ptr<AttendanceRepository> repository_;
};
