/*
 * Posts the installed version to the server, choosing the token by the device mode of the session.
 * The snapshot is read once per call, so the body and the token choice describe the same session.
 */
#include "features/landing/data/datasources/remote_landing_data_source.h"

#include "core/env/env.h"
#include "core/networking/http_delegate.h"
#include "features/landing/application/update_version_usecase.h"

LandingDataSourceImpl::LandingDataSourceImpl(std::shared_ptr<RestClient> client,
                                             std::shared_ptr<const SessionSnapshotSource> snapshots)
    : client_(std::move(client)), snapshots_(std::move(snapshots)) {}

QCoro::Task<ApiResponse> LandingDataSourceImpl::updateVersion() {
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    const std::optional<DeviceMode> mode = snapshot ? std::optional(snapshot->deviceMode) : std::nullopt;
    PostRequestOptions options;
    options.body = UpdateVersionParams{}.toJson(snapshot.get());
    // An empty optional equals neither mode, so without a snapshot this is false; store gives
    // true, personal gives false.
    options.useLocationToken = mode == DeviceMode::store || mode == DeviceMode::locationPersonal;
    co_return co_await HttpDelegate::postRequest(ApiRoutes::version_update(), &ApiResponse::fromMap, client_,
                                                 std::move(options));
}
