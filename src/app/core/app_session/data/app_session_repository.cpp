#include "core/app_session/data/app_session_repository.h"

#include <stdexcept>

#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_remote_data_source.h"

AppSessionRepositoryImpl::AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                                                   std::shared_ptr<AppSessionRemoteDataSource> remote)
    : local_(std::move(local)), remote_(std::move(remote)) {}

QCoro::Task<AppSessionSnapshotPtr> AppSessionRepositoryImpl::bootstrap() { return local_->readSnapshot(); }

db::WatchSubscription AppSessionRepositoryImpl::watchUser(QObject* context,
                                                          std::function<void(const std::optional<UserInfo>&)> onValue) {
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

QCoro::Task<> AppSessionRepositoryImpl::refreshUserPermissions() {
    PermissionsPayload payload = co_await remote_->getUserPermissions();
    co_await local_->persistActiveTenantAccessProfile(std::move(payload.permissions), std::move(payload.solutions),
                                                      std::move(payload.functionTypeOption));
}

QCoro::Task<> AppSessionRepositoryImpl::switchActiveTenant(QString tenantId) {
    const QList<TenantEntity> tenants = co_await local_->listTenants();
    const bool stored = std::any_of(tenants.begin(), tenants.end(), [&](const TenantEntity& t) { return t.id == tenantId; });
    if (!stored)
        throw std::logic_error(QStringLiteral("switchActiveTenant: tenant %1 is not in local storage").arg(tenantId).toStdString());
    co_await local_->setActiveTenantId(std::move(tenantId));
}

QCoro::Task<> AppSessionRepositoryImpl::renameBoundDevice(QString deviceId, QString deviceName) {
    return local_->renameBoundDevice(std::move(deviceId), std::move(deviceName));
}

QCoro::Task<> AppSessionRepositoryImpl::downgradeToPersonalMode() { return local_->downgradeToPersonalMode(); }

QCoro::Task<> AppSessionRepositoryImpl::onPersonalModeChosen(bool markInitialSetupComplete, TenantEntity tenant) {
    return local_->persistPersonalMode(markInitialSetupComplete, std::move(tenant));
}

QCoro::Task<> AppSessionRepositoryImpl::unbindDevice() { return local_->clearAllDeviceState(); }

QCoro::Task<> AppSessionRepositoryImpl::signOut() { return local_->clearAuthenticatedState(); }

QCoro::Task<> AppSessionRepositoryImpl::onSignedIn(QList<TenantEntity> tenants, UserInfo user) {
    return local_->persistAuthenticatedUser(std::move(tenants), std::move(user));
}

QCoro::Task<> AppSessionRepositoryImpl::refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) {
    return local_->upsertUser(std::move(tenant), std::move(user));
}

QCoro::Task<> AppSessionRepositoryImpl::persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode,
                                                               LocationEntity location, TenantEntity tenant,
                                                               UserInfo user) {
    return local_->persistLocationBinding(std::move(deviceId), std::move(deviceName), isStoreMode, std::move(location),
                                          std::move(tenant), std::move(user));
}
