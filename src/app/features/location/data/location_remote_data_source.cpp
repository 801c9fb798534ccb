/*
 * Sends the location feature's requests through the shared REST client and decodes the answers.
 * Each method fills the request options with tenant, credentials and parameters, awaits the call
 * and returns the decoded model. Binding, renaming and listing devices also reload the bearer
 * tokens from storage before they return. Those methods use the object's members after a
 * suspension, so the data source has to outlive its running tasks.
 */
#include "features/location/data/location_remote_data_source.h"

#include <QJsonDocument>

#include "core/auth/bearer_tokens.h"
#include "core/env/env.h"
#include "core/networking/http_delegate.h"
#include "core/networking/paging/rest_client_paging.h"

namespace {

// Empty text counts as no token, so a blank admin token leaves the credential choice to the client
// instead of sending an empty bearer.
bool hasToken(const std::optional<QString>& token) { return token && !token->isEmpty(); }

PagedGetOptions pagedOptions(const QString& tenant, const std::optional<QString>& adminToken) {
    PagedGetOptions options;
    options.tenantOverride = tenant;
    // The client must not add a location id of its own; getLocationDevices puts the wanted one
    // into the filters itself.
    options.injectLocationId = false;
    if (hasToken(adminToken)) {
        options.usePAT = true;
        options.accessToken = adminToken;
    }
    return options;
}

}  // namespace

LocationRemoteDataSource::LocationRemoteDataSource(std::shared_ptr<RestClient> client,
                                                   std::shared_ptr<BearerTokens> tokens)
    : client_(std::move(client)), tokens_(std::move(tokens)) {}

QCoro::Task<> LocationRemoteDataSource::hydrate() {
    // The local copy shares ownership, so the token store stays alive while the coroutine is
    // suspended. A null store makes this a no-op.
    if (const auto tokens = tokens_) co_await tokens->hydrateTokensFromStorage();
}

QCoro::Task<LocationResponse> LocationRemoteDataSource::getLocationList(PageRequest request, QString tenant) {
    // Passes no admin token, so this list is requested with the credential the client chooses.
    const HttpResponse response =
        co_await getPaged(client_, ApiRoutes::location_list(), std::move(request), pagedOptions(tenant, std::nullopt));
    co_return LocationResponse::fromJson(HttpDelegate::objectOf(response));
}

QCoro::Task<LocationSetResponse> LocationRemoteDataSource::setLocation(SetLocationParams params) {
    PostRequestOptions options;
    options.body = QJsonDocument::fromJson(params.toJson().toJson()).object();
    options.tenantOverride = params.tenant;
    options.injectLocationId = false;
    if (hasToken(params.adminToken)) {
        options.usePAT = true;
        options.accessToken = params.adminToken;
    }
    // Decoding happens inside this call. If the request or the decoding throws, the lines below
    // are skipped and the tokens are not reloaded.
    LocationSetResponse decoded = co_await HttpDelegate::postRequest(
        ApiRoutes::set_location(), &LocationSetResponse::fromJson, client_, std::move(options));
    // Awaited before returning, so a caller that continues after the bind finds the reload
    // finished.
    co_await hydrate();
    co_return decoded;
}

QCoro::Task<CheckDeviceNameResponse> LocationRemoteDataSource::checkDeviceName(CheckDeviceNameParams params) {
    GetRequestOptions options;
    options.queryParams = params.toQuery();
    options.tenantOverride = params.tenant;
    options.injectLocationId = false;
    if (hasToken(params.adminToken)) {
        options.usePAT = true;
        options.accessToken = params.adminToken;
    }
    // Changes nothing on the device's side, so unlike the bind and the rename it ends without
    // reloading tokens.
    co_return co_await HttpDelegate::getRequest(ApiRoutes::check_device_name(), &CheckDeviceNameResponse::fromJson,
                                                client_, std::move(options));
}

QCoro::Task<RenameDeviceResponse> LocationRemoteDataSource::renameDevice(QString deviceName) {
    PostRequestOptions options;
    options.body = QJsonObject{{QStringLiteral("device_name"), deviceName}};
    // Selects the location token explicitly; no tenant or admin token is set for this request.
    options.useLocationToken = true;
    RenameDeviceResponse decoded = co_await HttpDelegate::postRequest(
        ApiRoutes::device_name_change(), &RenameDeviceResponse::fromJson, client_, std::move(options));
    co_await hydrate();
    co_return decoded;
}

QCoro::Task<LocationDevicesResponse> LocationRemoteDataSource::getLocationDevices(PageRequest request,
                                                                                  std::optional<QString> adminToken,
                                                                                  int locationId, QString tenant) {
    // Works on a copy of the filters, so the caller's other filters are kept and location_id is
    // added for this request.
    PageFilters filters = request.filters;
    setParam(filters, QStringLiteral("location_id"), locationId);
    PageRequest withLocation = request.withFilters(std::move(filters));
    const HttpResponse response = co_await getPaged(client_, ApiRoutes::location_devices(), std::move(withLocation),
                                                    pagedOptions(tenant, adminToken));
    // Runs before decoding, so the tokens are reloaded even when the answer then fails to decode;
    // in the bind and the rename such a failure comes first and prevents the reload.
    co_await hydrate();
    co_return LocationDevicesResponse::fromJson(HttpDelegate::objectOf(response));
}
