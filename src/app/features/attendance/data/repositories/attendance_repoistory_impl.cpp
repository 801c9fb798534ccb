/*
 * Fetches attendance history through the data source and hands each answer, with a lambda that
 * turns its model into an entity, to guardedAnswer. Neither fetch contains a co_await, so the
 * caller gets guardedAnswer's task directly, without a further coroutine frame.
 */
#include "features/attendance/data/repositories/attendance_repoistory_impl.h"

#include "core/networking/guarded_answer.h"
#include "features/attendance/data/models/attendance_to_entity.h"

Failure AttendanceRepoistoryImpl::undecodable() { return undecodableAnswerFailure(); }

QCoro::Task<Result<AttendanceHistoryEntity>> AttendanceRepoistoryImpl::getAttendanceHistory(ApiPaginationParams params) {
    return guardedAnswer<AttendanceHistoryEntity>(
        source_, source_->getAttendanceHistory(std::move(params)),
        [](const AttendanceHistoryResponse& r) { return toEntity(r); }, QStringLiteral("getAttendanceHistory"));
}

QCoro::Task<Result<EmpAttendanceHist>> AttendanceRepoistoryImpl::getEmployeeAttendanceHistory(
    std::optional<QJsonObject> body) {
    return guardedAnswer<EmpAttendanceHist>(
        source_, source_->getEmployeeAttendanceHistory(std::move(body)),
        [](const EmployeeAttendanceHistoryModel& m) { return toEntity(m); },
        QStringLiteral("getEmployeeAttendanceHistory"));
}
