#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/components/database/engine/watch_hub.h"

class AppSessionLocalDataSource;
class AppSessionRemoteDataSource;

// The session state holder's one entry point to the stored session and the access profile.
// Failures of the store and of the REST call pass through as exceptions.
class AppSessionRepository {
public:
    virtual ~AppSessionRepository() = default;

    // The stored snapshot (none without a user row).
    virtual QCoro::Task<AppSessionSnapshotPtr> bootstrap() = 0;
    virtual db::WatchSubscription watchUser(QObject* context,
                                            std::function<void(const std::optional<UserInfo>&)> onValue) = 0;
    virtual db::WatchSubscription watchTenants(QObject* context,
                                               std::function<void(const QList<TenantEntity>&)> onValue) = 0;
    virtual db::WatchSubscription watchBoundLocation(
        QObject* context, std::function<void(const std::optional<LocationEntity>&)> onValue) = 0;

    // Fetches the access profile and stores it on the active tenant's row.
    virtual QCoro::Task<> refreshUserPermissions() = 0;
    // Throws std::logic_error for an id that is not stored; nothing is written then.
    virtual QCoro::Task<> switchActiveTenant(QString tenantId) = 0;
    virtual QCoro::Task<> renameBoundDevice(QString deviceId, QString deviceName) = 0;
    virtual QCoro::Task<> downgradeToPersonalMode() = 0;
    virtual QCoro::Task<> onPersonalModeChosen(bool markInitialSetupComplete, TenantEntity tenant) = 0;
    virtual QCoro::Task<> unbindDevice() = 0;
    virtual QCoro::Task<> signOut() = 0;
    virtual QCoro::Task<> onSignedIn(QList<TenantEntity> tenants, UserInfo user) = 0;
    virtual QCoro::Task<> refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) = 0;
    virtual QCoro::Task<> persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode,
                                                 LocationEntity location, TenantEntity tenant, UserInfo user) = 0;
};

// Forwards to the local store; the access profile comes from the remote source.
class AppSessionRepositoryImpl final : public AppSessionRepository {
public:
    AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                             std::shared_ptr<AppSessionRemoteDataSource> remote);

    QCoro::Task<AppSessionSnapshotPtr> bootstrap() override;
    db::WatchSubscription watchUser(QObject* context,
                                    std::function<void(const std::optional<UserInfo>&)> onValue) override;
    db::WatchSubscription watchTenants(QObject* context,
                                       std::function<void(const QList<TenantEntity>&)> onValue) override;
    db::WatchSubscription watchBoundLocation(QObject* context,
                                             std::function<void(const std::optional<LocationEntity>&)> onValue) override;
    QCoro::Task<> refreshUserPermissions() override;
    QCoro::Task<> switchActiveTenant(QString tenantId) override;
    QCoro::Task<> renameBoundDevice(QString deviceId, QString deviceName) override;
    QCoro::Task<> downgradeToPersonalMode() override;
    QCoro::Task<> onPersonalModeChosen(bool markInitialSetupComplete, TenantEntity tenant) override;
    QCoro::Task<> unbindDevice() override;
    QCoro::Task<> signOut() override;
    QCoro::Task<> onSignedIn(QList<TenantEntity> tenants, UserInfo user) override;
    QCoro::Task<> refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) override;
    QCoro::Task<> persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode, LocationEntity location,
                                         TenantEntity tenant, UserInfo user) override;

    const std::shared_ptr<AppSessionLocalDataSource>& local() const { return local_; }
    const std::shared_ptr<AppSessionRemoteDataSource>& remote() const { return remote_; }

private:
    std::shared_ptr<AppSessionLocalDataSource> local_;
    std::shared_ptr<AppSessionRemoteDataSource> remote_;
};
