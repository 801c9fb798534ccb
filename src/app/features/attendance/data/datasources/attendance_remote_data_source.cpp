/*
 * Turns the two history queries into POST requests through HttpDelegate, each with a decoder that
 * maps the JSON reply to its model. Both methods prepare the path, body and options before the
 * wait and touch no member after it.
 */
#include "features/attendance/data/datasources/attendance_remote_data_source.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/env/env.h"
#include "core/networking/http_delegate.h"

namespace {

AttendanceHistoryResponse decodeHistory(const QJsonObject& json) { return AttendanceHistoryResponse::fromMap(json); }
EmployeeAttendanceHistoryModel decodeMonth(const QJsonObject& json) {
    return EmployeeAttendanceHistoryModel::fromMap(json);
}

}  // namespace

QCoro::Task<AttendanceHistoryResponse> AttendanceRemoteDataSource::getAttendanceHistory(ApiPaginationParams params) {
    // The copy in the coroutine frame keeps the client alive while the request is pending, even if
    // this data source is destroyed.
    const std::shared_ptr<RestClient> client = client_;
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    PostRequestOptions options;
    // Without a snapshot this is false.
    options.useLocationToken = snapshot && snapshot->isDeviceBound();
    QString path;
    // A next-page URL already carries its query, so the body stays an empty object; the first page
    // sends its parameters in the body.
    if (params.nextUrl) {
        path = params.nextUrlWithQuery();
        options.body = QJsonObject();
    } else {
        path = Env::AttendanceHist();
        options.body = params.toJson();
    }
    co_return co_await HttpDelegate::postRequest(std::move(path), &decodeHistory, client, std::move(options));
}

QCoro::Task<EmployeeAttendanceHistoryModel> AttendanceRemoteDataSource::getEmployeeAttendanceHistory(
    std::optional<QJsonObject> body) {
    const std::shared_ptr<RestClient> client = client_;
    QJsonObject map = body.value_or(QJsonObject());
    // A version given by the caller wins; no body at all becomes {"ver":"v5"}.
    if (!map.contains(QStringLiteral("ver"))) map.insert(QStringLiteral("ver"), QStringLiteral("v5"));
    PostRequestOptions options;
    options.body = std::move(map);
    co_return co_await HttpDelegate::postRequest(Env::EmployeeAttendanceHistory(), &decodeMonth, client,
                                                 std::move(options));
}
