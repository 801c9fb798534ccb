#pragma once

#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/clock.h"

class AppDatabase;
class AppSessionPrefs;
class LocationDao;
class TenantDao;
class UserDao;
namespace db {
class DbConnection;
}

// The stored session: user, tenants and bound location in the database, device state in the session
// preferences. Every change writes its rows in one transaction first and its preferences after the
// commit, so a rolled-back change leaves the preferences as they were. No state of its own.
class AppSessionLocalDataSource {
public:
    AppSessionLocalDataSource(std::shared_ptr<AppDatabase> database, std::shared_ptr<TenantDao> tenantDao,
                              std::shared_ptr<UserDao> userDao, std::shared_ptr<LocationDao> locationDao,
                              std::shared_ptr<AppSessionPrefs> prefs, Clock& clock);
    virtual ~AppSessionLocalDataSource() = default;

    // The snapshot, none without a user row. Turns a location-personal binding without location
    // token into personal use (a store device keeps its binding) and back-fills the setup flag.
    QCoro::Task<AppSessionSnapshotPtr> readSnapshot();
    QCoro::Task<QList<TenantEntity>> listTenants();
    QCoro::Task<> setActiveTenantId(QString tenantId);
    QCoro::Task<QString> getOrCreateDeviceUuid();

    // A value when listening starts and after every committed change of the table.
    db::WatchSubscription watchUser(QObject* context, std::function<void(const std::optional<UserInfo>&)> onValue);
    db::WatchSubscription watchTenants(QObject* context, std::function<void(const QList<TenantEntity>&)> onValue);
    db::WatchSubscription watchBoundLocation(QObject* context,
                                             std::function<void(const std::optional<LocationEntity>&)> onValue);

    // Rewrites the permissions (empty when none are given), solutions and function type of the active
    // tenant's row (the first row when no row has the saved id); nothing without tenant rows.
    QCoro::Task<> persistActiveTenantAccessProfile(std::optional<QStringList> permissions, QList<TenantSolution> solutions,
                                                   std::optional<FunctionTypeOption> functionType);
    // Fails with "renameBoundDevice: no active tenant — device is not bound" without an active tenant id.
    QCoro::Task<> renameBoundDevice(QString deviceId, QString deviceName);
    QCoro::Task<> downgradeToPersonalMode();
    QCoro::Task<> persistPersonalMode(bool markInitialSetupComplete, TenantEntity tenant);
    QCoro::Task<> persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode, LocationEntity location,
                                         TenantEntity tenant, UserInfo user);
    QCoro::Task<> clearAllDeviceState();
    QCoro::Task<> clearAuthenticatedState();
    QCoro::Task<> persistAuthenticatedUser(QList<TenantEntity> tenants, UserInfo user);
    QCoro::Task<> upsertUser(TenantEntity tenant, UserInfo user);
    QCoro::Task<> clearStateExceptPosOrders();

    // The rows part of clearStateExceptPosOrders, joining the caller's transaction (the schema upgrade).
    static void clearSessionRows(db::DbConnection& c);
    // Whether a device whose setup flag is not set yet counts as set up.
    static bool shouldBackfillInitialSetup(const std::optional<TenantEntity>& activeTenant, DeviceMode mode);

    const std::shared_ptr<AppSessionPrefs>& prefs() const { return prefs_; }

private:
    DeviceMode storedMode() const;

    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<TenantDao> tenantDao_;
    std::shared_ptr<UserDao> userDao_;
    std::shared_ptr<LocationDao> locationDao_;
    std::shared_ptr<AppSessionPrefs> prefs_;
    Clock& clock_;
};
