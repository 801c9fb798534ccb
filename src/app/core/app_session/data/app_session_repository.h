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
#include "core/helpers/result.h"

class AppSessionLocalDataSource;
class AppSessionRemoteDataSource;

// The stored snapshot as read: none without a user row. (A task's Result of a type that converts
// from nullptr, such as the bare pointer, does not build with GCC 12 and QCoro.)
struct StoredSnapshot {
    AppSessionSnapshotPtr snapshot;
};

// The session state holder's one entry point to the stored session and the access profile.
// A failure of the store or of the REST call comes back as the result's Failure.
class AppSessionRepository {
public:
    virtual ~AppSessionRepository() = default;

    // The stored snapshot (none without a user row).
    virtual QCoro::Task<Result<StoredSnapshot>> bootstrap() = 0;
    virtual db::WatchSubscription watchUser(QObject* context,
                                            std::function<void(const std::optional<UserInfo>&)> onValue) = 0;
    virtual db::WatchSubscription watchTenants(QObject* context,
                                               std::function<void(const QList<TenantEntity>&)> onValue) = 0;
    virtual db::WatchSubscription watchBoundLocation(
        QObject* context, std::function<void(const std::optional<LocationEntity>&)> onValue) = 0;

    // Fetches the access profile and stores it on the active tenant's row.
    virtual QCoro::Task<Result<void>> refreshUserPermissions() = 0;
    // Fails for an id that is not stored; nothing is written then.
    virtual QCoro::Task<Result<void>> switchActiveTenant(QString tenantId) = 0;
    virtual QCoro::Task<Result<void>> renameBoundDevice(QString deviceId, QString deviceName) = 0;
    virtual QCoro::Task<Result<void>> downgradeToPersonalMode() = 0;
    virtual QCoro::Task<Result<void>> onPersonalModeChosen(bool markInitialSetupComplete, TenantEntity tenant) = 0;
    virtual QCoro::Task<Result<void>> unbindDevice() = 0;
    virtual QCoro::Task<Result<void>> signOut() = 0;
    virtual QCoro::Task<Result<void>> onSignedIn(QList<TenantEntity> tenants, UserInfo user) = 0;
    virtual QCoro::Task<Result<void>> refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) = 0;
    virtual QCoro::Task<Result<void>> persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode,
                                                 LocationEntity location, TenantEntity tenant, UserInfo user) = 0;
};

// Forwards to the local store; the access profile comes from the remote source.
class AppSessionRepositoryImpl final : public AppSessionRepository {
public:
    AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                             std::shared_ptr<AppSessionRemoteDataSource> remote);

    QCoro::Task<Result<StoredSnapshot>> bootstrap() override;
    db::WatchSubscription watchUser(QObject* context,
                                    std::function<void(const std::optional<UserInfo>&)> onValue) override;
    db::WatchSubscription watchTenants(QObject* context,
                                       std::function<void(const QList<TenantEntity>&)> onValue) override;
    db::WatchSubscription watchBoundLocation(QObject* context,
                                             std::function<void(const std::optional<LocationEntity>&)> onValue) override;
    QCoro::Task<Result<void>> refreshUserPermissions() override;
    QCoro::Task<Result<void>> switchActiveTenant(QString tenantId) override;
    QCoro::Task<Result<void>> renameBoundDevice(QString deviceId, QString deviceName) override;
    QCoro::Task<Result<void>> downgradeToPersonalMode() override;
    QCoro::Task<Result<void>> onPersonalModeChosen(bool markInitialSetupComplete, TenantEntity tenant) override;
    QCoro::Task<Result<void>> unbindDevice() override;
    QCoro::Task<Result<void>> signOut() override;
    QCoro::Task<Result<void>> onSignedIn(QList<TenantEntity> tenants, UserInfo user) override;
    QCoro::Task<Result<void>> refreshAuthenticatedUser(TenantEntity tenant, UserInfo user) override;
    QCoro::Task<Result<void>> persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode, LocationEntity location,
                                         TenantEntity tenant, UserInfo user) override;

    const std::shared_ptr<AppSessionLocalDataSource>& local() const { return local_; }
    const std::shared_ptr<AppSessionRemoteDataSource>& remote() const { return remote_; }

private:
    std::shared_ptr<AppSessionLocalDataSource> local_;
    std::shared_ptr<AppSessionRemoteDataSource> remote_;
};
