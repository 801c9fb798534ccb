/*
 * Joins the session's local store and the remote access profile behind one interface whose tasks
 * report failure as a Result instead of an exception. Methods with several steps are coroutines
 * that catch and convert errors themselves; those with a single local call pass its task to
 * resultOf. The watches are handed through without a Result. The repository keeps no session
 * state, so a change becomes visible through the local store.
 */
#include "core/app_session/data/app_session_repository.h"

#include <algorithm>

#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/networking/failure_from_exception.h"
#include "core/networking/result_of.h"

AppSessionRepositoryImpl::AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                                                   std::shared_ptr<AppSessionRemoteDataSource> remote)
    : local_(std::move(local)), remote_(std::move(remote)) {}

QCoro::Task<Result<StoredSnapshot>> AppSessionRepositoryImpl::bootstrap() {
    // Held in the coroutine frame, because this repository may be destroyed while the read is
    // suspended; nothing after this line touches a member.
    const auto local = local_;
    try {
        // Named first: an aggregate around a co_await is destroyed twice by GCC 12.
        AppSessionSnapshotPtr snapshot = co_await local->readSnapshot();
        // A null snapshot, meaning no user row, is still a success; only an exception gives a
        // Failure.
        co_return StoredSnapshot{std::move(snapshot)};
    } catch (...) {
        // std::current_exception refers to the caught error only while the handler runs, so the
        // conversion has to happen here.
        co_return std::unexpected(failureFromError(std::current_exception()));
    }
}

db::WatchSubscription AppSessionRepositoryImpl::watchUser(QObject* context,
                                                          std::function<void(const std::optional<UserInfo>&)> onValue) {
    // The subscription belongs to the caller and no copy is kept here; an exception from the call
    // passes through unconverted.
    return local_->watchUser(context, std::move(onValue));
}

db::WatchSubscription AppSessionRepositoryImpl::watchTenants(QObject* context,
                                                             std::function<void(const QList<TenantEntity>&)> onValue) {
    return local_->watchTenants(context, std::move(onValue));
}

db::WatchSubscription AppSessionRepositoryImpl::watchBoundLocation(
    QObject* context, std::function<void(const std::optional<LocationEntity>&)> onValue) {
    return local_->watchBoundLocation(context, std::move(onValue));
}

QCoro::Task<Result<void>> AppSessionRepositoryImpl::refreshUserPermissions() {
    const auto local = local_;
    const auto remote = remote_;
    try {
        // The whole answer is awaited before the store is touched, so a failed request leaves the
        // stored profile as it was.
        PermissionsPayload payload = co_await remote->getUserPermissions();
        // A body that was not an object arrives here as an empty profile, not as an error, and is
        // stored like any other. The payload's fields are moved out, so it must not be read after
        // this call.
        co_await local->persistActiveTenantAccessProfile(std::move(payload.permissions), std::move(payload.solutions),
                                                         std::move(payload.functionTypeOption));
        co_return Result<void>{};
    } catch (...) {
        co_return std::unexpected(failureFromError(std::current_exception()));
    }
}

// Accepts only a tenant that is already stored, so the saved active id is not pointed at an
// unknown one by this method.
QCoro::Task<Result<void>> AppSessionRepositoryImpl::switchActiveTenant(QString tenantId) {
    const auto local = local_;
    try {
        const QList<TenantEntity> tenants = co_await local->listTenants();
        // The ids must match exactly, including case; with no stored tenants this is false and the
        // switch is refused.
        const bool stored =
            std::any_of(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == tenantId; });
        if (!stored) {
            const QString text = QStringLiteral("switchActiveTenant: tenant %1 is not in local storage").arg(tenantId);
            // Returned directly rather than thrown, so this Failure keeps its own text and does
            // not go through failureFromError.
            co_return std::unexpected(Failure::of(text, text));
        }
        // The id is moved only here, after the lookup and the failure text have used it.
        co_await local->setActiveTenantId(std::move(tenantId));
        co_return Result<void>{};
    } catch (...) {
        co_return std::unexpected(failureFromError(std::current_exception()));
    }
}

// Not a coroutine: the member is read before the method returns and resultOf's task is handed
// back, so no local copy of the pointer is needed. The methods below follow the same pattern;
// adding a co_await to one of them would call for the copy that the coroutines above make.
QCoro::Task<Result<void>> AppSessionRepositoryImpl::renameBoundDevice(QString deviceId, QString deviceName) {
    return resultOf(local_->renameBoundDevice(std::move(deviceId), std::move(deviceName)));
}

QCoro::Task<Result<void>> AppSessionRepositoryImpl::downgradeToPersonalMode() {
    return resultOf(local_->downgradeToPersonalMode());
}

QCoro::Task<Result<void>> AppSessionRepositoryImpl::onPersonalModeChosen(bool markInitialSetupComplete,
                                                                         TenantEntity tenant) {
    return resultOf(local_->persistPersonalMode(markInitialSetupComplete, std::move(tenant)));
}

// Unbinding and signing out use different clearing operations of the local store, so the two are
// not interchangeable.
QCoro::Task<Result<void>> AppSessionRepositoryImpl::unbindDevice() { return resultOf(local_->clearAllDeviceState()); }

QCoro::Task<Result<void>> AppSessionRepositoryImpl::signOut() { return resultOf(local_->clearAuthenticatedState()); }

// Takes the full tenant list along with the user, whereas refreshAuthenticatedUser passes a single
// tenant to an upsert.
QCoro::Task<Result<void>> AppSessionRepositoryImpl::onSignedIn(QList<TenantEntity> tenants, UserInfo user) {
    return resultOf(local_->persistAuthenticatedUser(std::move(tenants), std::move(user)));
}

QCoro::Task<Result<void>> AppSessionRepositoryImpl::refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) {
    return resultOf(local_->upsertUser(std::move(tenant), std::move(user)));
}

// The device id and name are both QString, so swapping them would still compile; keep the order
// the same in the caller, here and in the local store.
QCoro::Task<Result<void>> AppSessionRepositoryImpl::persistLocationBinding(QString deviceId, QString deviceName,
                                                                           bool isStoreMode, LocationEntity location,
                                                                           TenantEntity tenant, UserInfo user) {
    return resultOf(local_->persistLocationBinding(std::move(deviceId), std::move(deviceName), isStoreMode,
                                                  std::move(location), std::move(tenant), std::move(user)));
}
