/*
 * Reads and writes the stored session, which is split between database tables (user, tenants,
 * location) and preferences (device mode, ids, names, tokens, flags). readSnapshot joins the two
 * halves into one snapshot and repairs inconsistent device state on the way, so it can write as
 * well. The writing methods change their tables in one transaction first and the preferences
 * afterwards, one by one; the preferences are not covered by the transaction. A transaction that
 * throws therefore leaves the preferences as they were. The watch methods report table changes as
 * entities.
 */
#include "core/app_session/data/app_session_local_data_source.h"

#include <QUuid>
#include <stdexcept>

#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/session_mappers.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"

using db::DbConnection;

namespace {

// Carries the rows of one read from the database thread back to the coroutine.
struct StoredSession {
    std::optional<db::UserData> user;
    QList<TenantEntity> tenants;
    std::optional<db::LocationData> location;
};

// Sets a limit but no order, so it relies on the table holding a single user; an empty table gives
// nullopt.
std::optional<db::UserData> firstUser(DbConnection& c) {
    db::SelectSpec first;
    first.limit = 1;
    auto rows = c.select<db::UserData>(first);
    if (rows.empty()) return std::nullopt;
    return std::move(rows.front());
}

QList<TenantEntity> toEntities(const std::vector<db::TenantData>& rows) {
    QList<TenantEntity> tenants;
    tenants.reserve(static_cast<qsizetype>(rows.size()));
    session_mappers::TextPool pool;
    for (const auto& row : rows) tenants << session_mappers::toEntity(row, &pool);
    return tenants;
}

// Falls back to the first tenant when no id is saved or the saved one is not in the list. With
// tenants a and b, a saved "b" gives b, a saved "x" gives a, and an empty list gives nullopt. The
// saved id is not corrected here.
std::optional<TenantEntity> activeOrFirst(const QList<TenantEntity>& tenants, const std::optional<QString>& savedId) {
    if (tenants.isEmpty()) return std::nullopt;
    if (savedId) {
        for (const auto& tenant : tenants) {
            if (tenant.id == *savedId) return tenant;
        }
    }
    return tenants.front();
}

}  // namespace

AppSessionLocalDataSource::AppSessionLocalDataSource(std::shared_ptr<AppDatabase> database,
                                                     std::shared_ptr<TenantDao> tenantDao,
                                                     std::shared_ptr<UserDao> userDao,
                                                     std::shared_ptr<LocationDao> locationDao,
                                                     std::shared_ptr<AppSessionPrefs> prefs, Clock& clock)
    : database_(std::move(database)),
      tenantDao_(std::move(tenantDao)),
      userDao_(std::move(userDao)),
      locationDao_(std::move(locationDao)),
      prefs_(std::move(prefs)),
      clock_(clock) {}

// A missing name and a name that fromName does not know both read as unClaimed.
DeviceMode AppSessionLocalDataSource::storedMode() const {
    const std::optional<QString> name = prefs_->deviceMode().read();
    return name ? device_mode::fromName(*name).value_or(DeviceMode::unClaimed) : DeviceMode::unClaimed;
}

// Decides whether a device with no setup flag counts as set up. Store and location-personal
// devices do; a personal one does only if its active tenant grants changeDeviceLocation; an
// unclaimed one does not.
bool AppSessionLocalDataSource::shouldBackfillInitialSetup(const std::optional<TenantEntity>& activeTenant,
                                                           DeviceMode mode) {
    switch (mode) {
        case DeviceMode::store:
        case DeviceMode::locationPersonal: return true;
        case DeviceMode::personal:
            return activeTenant && activeTenant->hasPermission(VantoPermission::changeDeviceLocation);
        case DeviceMode::unClaimed: break;
    }
    return false;
}

// Not a pure read: it may create the device UUID, undo a location binding that has lost its token,
// and store the setup flag.
QCoro::Task<AppSessionSnapshotPtr> AppSessionLocalDataSource::readSnapshot() {
    const auto prefs = prefs_;
    // The three tables in one read, the tenants mapped on the database thread: no user row, nothing
    // more is read.
    auto work = [](DbConnection& c) {
        StoredSession session;
        session.user = firstUser(c);
        if (!session.user) return session;
        session.tenants = toEntities(c.select<db::TenantData>());
        session.location = c.selectSingleOrNull<db::LocationData>();
        return session;
    };
    StoredSession stored = co_await database_->read(std::move(work));
    // Without a user there is no session: the result is null, and neither the repair nor the
    // backfill below runs.
    if (!stored.user) co_return AppSessionSnapshotPtr();

    auto snapshot = std::make_shared<AppSessionSnapshot>();
    DeviceMode mode = storedMode();
    snapshot->tenants = std::move(stored.tenants);
    // Searches the list just moved into the snapshot, so the tenants have to be set first.
    snapshot->activeTenant = activeOrFirst(snapshot->tenants, prefs->activeTenantId().read());
    // The value is not used; the call makes sure a UUID is stored once a session exists.
    co_await getOrCreateDeviceUuid();
    std::optional<QString> deviceName = prefs->deviceName().read();
    std::optional<QString> deviceId = prefs->deviceId().read();
    std::optional<QString> locationToken = co_await prefs->locationToken().read();

    // A location-personal binding without its token falls back to personal use; a store device
    // keeps its binding and name until it is activated again.
    if (mode == DeviceMode::locationPersonal && (!locationToken || locationToken->isEmpty())) {
        co_await locationDao_->clear();
        co_await prefs->locationToken().remove();
        co_await prefs->deviceName().remove();
        co_await prefs->deviceId().remove();
        // The mode is rewritten only after the row, token, name and id are gone. If a step before
        // it fails, the stored mode is still location-personal with no token, so the next read
        // repeats the repair.
        co_await prefs->deviceMode().set(device_mode::name(DeviceMode::personal));
        co_await prefs->shouldShowModeChoiceAfterDeactivation().set(false);
        // The local values follow what was just stored; otherwise this snapshot would still show
        // the old binding.
        mode = DeviceMode::personal;
        stored.location.reset();
        deviceName.reset();
        deviceId.reset();
        locationToken.reset();
    }

    bool setUp = prefs->hasCompletedInitialSetup().read().value_or(false);
    // Uses the mode after the fallback above, so a device that has just lost its binding is judged
    // as personal. A store device without the flag gets true both in the preferences and in this
    // snapshot.
    if (!setUp && shouldBackfillInitialSetup(snapshot->activeTenant, mode)) {
        co_await prefs->hasCompletedInitialSetup().set(true);
        setUp = true;
    }

    snapshot->user = session_mappers::toEntity(*stored.user);
    if (stored.location) snapshot->location = session_mappers::toEntity(*stored.location);
    snapshot->hasCompletedInitialSetup = setUp;
    snapshot->shouldShowModeChoiceAfterDeactivation = prefs->shouldShowModeChoiceAfterDeactivation().read().value_or(false);
    snapshot->deviceMode = mode;
    snapshot->deviceName = std::move(deviceName);
    snapshot->deviceId = std::move(deviceId);
    snapshot->locationToken = std::move(locationToken);
    co_return snapshot;
}

QCoro::Task<QList<TenantEntity>> AppSessionLocalDataSource::listTenants() {
    const auto dao = tenantDao_;
    co_return toEntities(co_await dao->list());
}

QCoro::Task<> AppSessionLocalDataSource::setActiveTenantId(QString tenantId) {
    co_await prefs_->activeTenantId().set(std::move(tenantId));
}

// Returns the stored UUID, or creates and stores one. An empty stored value counts as missing. The
// new value is written before it is returned, so later calls get the same one.
QCoro::Task<QString> AppSessionLocalDataSource::getOrCreateDeviceUuid() {
    // The copy keeps the preferences alive while the write below is suspended.
    const auto prefs = prefs_;
    const std::optional<QString> stored = prefs->deviceUuid().read();
    if (stored && !stored->isEmpty()) co_return *stored;
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    co_await prefs->deviceUuid().set(uuid);
    co_return uuid;
}

// Passes on each reported row as an entity, or nullopt when there is no user row. The returned
// subscription is what the caller cancels to stop the calls.
db::WatchSubscription AppSessionLocalDataSource::watchUser(QObject* context,
                                                           std::function<void(const std::optional<UserInfo>&)> onValue) {
    return userDao_->watch(context, [onValue](const std::optional<db::UserData>& row) {
        onValue(row ? std::optional<UserInfo>(session_mappers::toEntity(*row)) : std::nullopt);
    });
}

db::WatchSubscription AppSessionLocalDataSource::watchTenants(QObject* context,
                                                              std::function<void(const QList<TenantEntity>&)> onValue) {
    return tenantDao_->watch(context, [onValue](const std::vector<db::TenantData>& rows) { onValue(toEntities(rows)); });
}

db::WatchSubscription AppSessionLocalDataSource::watchBoundLocation(
    QObject* context, std::function<void(const std::optional<LocationEntity>&)> onValue) {
    return locationDao_->watch(context, [onValue](const std::optional<db::LocationData>& row) {
        onValue(row ? std::optional<LocationEntity>(session_mappers::toEntity(*row)) : std::nullopt);
    });
}

// Writes the access profile to the active tenant's row, chosen by the same rule as activeOrFirst:
// the saved id if a row matches, else the first row. With no tenants it does nothing.
QCoro::Task<> AppSessionLocalDataSource::persistActiveTenantAccessProfile(std::optional<QStringList> permissions,
                                                                          QList<TenantSolution> solutions,
                                                                          std::optional<FunctionTypeOption> functionType) {
    const auto dao = tenantDao_;
    const std::vector<db::TenantData> rows = co_await dao->list();
    if (rows.empty()) co_return;
    const std::optional<QString> activeId = prefs_->activeTenantId().read();
    // Points into rows, which stays unchanged in the coroutine's frame until the update below has
    // finished.
    const db::TenantData* target = &rows.front();
    if (activeId) {
        for (const auto& row : rows) {
            if (row.tenantId == *activeId) {
                target = &row;
                break;
            }
        }
    }
    // Absent permissions are stored as an empty list, so they replace the earlier ones instead of
    // leaving them in place.
    co_await dao->updateAccessProfile(target->tenantId, permissions.value_or(QStringList()), std::move(solutions),
                                      std::move(functionType));
}

QCoro::Task<> AppSessionLocalDataSource::renameBoundDevice(QString deviceId, QString deviceName) {
    const auto prefs = prefs_;
    // Checked before either write, so a device without an active tenant keeps its stored name and
    // id. The exception reaches whoever awaits the task.
    if (!prefs->activeTenantId().read()) {
        throw std::logic_error("renameBoundDevice: no active tenant \u2014 device is not bound");
    }
    co_await prefs->deviceName().set(std::move(deviceName));
    co_await prefs->deviceId().set(std::move(deviceId));
}

// Drops the location row and the device's binding entries but leaves the user, the tenants and the
// active tenant id, so the session continues in personal mode.
QCoro::Task<> AppSessionLocalDataSource::downgradeToPersonalMode() {
    const auto prefs = prefs_;
    auto work = [](DbConnection& c) { LocationDao::clear(c); };
    co_await database_->transaction(std::move(work));
    co_await prefs->locationToken().remove();
    co_await prefs->deviceName().remove();
    co_await prefs->deviceId().remove();
    co_await prefs->deviceMode().set(device_mode::name(DeviceMode::personal));
    co_await prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

QCoro::Task<> AppSessionLocalDataSource::persistPersonalMode(bool markInitialSetupComplete, TenantEntity tenant) {
    const auto prefs = prefs_;
    co_await prefs->activeTenantId().set(tenant.id);
    co_await prefs->deviceMode().set(device_mode::name(DeviceMode::personal));
    // The flag is only ever raised here: passing false keeps a stored true.
    if (markInitialSetupComplete) co_await prefs->hasCompletedInitialSetup().set(true);
    co_await prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

// Replaces whatever the device was bound to. The location token is not among the values stored
// here, and readSnapshot turns a location-personal device without a token back to personal, so the
// token has to be in the preferences before the next read.
QCoro::Task<> AppSessionLocalDataSource::persistLocationBinding(QString deviceId, QString deviceName, bool isStoreMode,
                                                                LocationEntity location, TenantEntity tenant,
                                                                UserInfo user) {
    const auto prefs = prefs_;
    const auto userRow = session_mappers::toCompanion(user);
    const std::vector<db::TenantCompanion> tenantRows{session_mappers::toCompanion(tenant)};
    const auto locationRow = session_mappers::toCompanion(location);
    // The rows are captured by value, so the work does not depend on this frame's variables.
    auto work = [userRow, tenantRows, locationRow](DbConnection& c) {
        UserDao::upsert(c, userRow);
        // The list has one row, so the bound tenant becomes the only one stored.
        TenantDao::replaceAll(c, tenantRows);
        // Cleared first because an upsert alone would leave the row of another location in place,
        // while readSnapshot expects at most one.
        LocationDao::clear(c);
        LocationDao::upsert(c, locationRow);
    };
    co_await database_->transaction(std::move(work));
    co_await prefs->activeTenantId().set(tenant.id);
    co_await prefs->deviceMode().set(device_mode::name(isStoreMode ? DeviceMode::store : DeviceMode::locationPersonal));
    co_await prefs->deviceName().set(std::move(deviceName));
    co_await prefs->deviceId().set(std::move(deviceId));
    // A bound device counts as set up, whichever of the two modes it is in.
    co_await prefs->hasCompletedInitialSetup().set(true);
    co_await prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

// Opens no transaction itself; both callers run it inside one, so the three tables are emptied
// together or not at all.
void AppSessionLocalDataSource::clearSessionRows(DbConnection& c) {
    UserDao::clear(c);
    TenantDao::clearAll(c);
    LocationDao::clear(c);
}

QCoro::Task<> AppSessionLocalDataSource::clearAllDeviceState() {
    const auto prefs = prefs_;
    auto work = [](DbConnection& c) { clearSessionRows(c); };
    co_await database_->transaction(std::move(work));
    co_await prefs->clearAll();
    // Set after clearAll so that the clearing cannot remove it; the next start can then offer the
    // mode choice.
    co_await prefs->shouldShowModeChoiceAfterDeactivation().set(true);
}

// Clears the same rows and preferences as clearAllDeviceState but does not ask for the mode choice
// afterwards. No tables other than user, tenants and location are touched.
QCoro::Task<> AppSessionLocalDataSource::clearStateExceptPosOrders() {
    const auto prefs = prefs_;
    auto work = [](DbConnection& c) { clearSessionRows(c); };
    co_await database_->transaction(std::move(work));
    co_await prefs->clearAll();
}

// How much goes depends on the device mode. The user row, token and login flag go in each case.
// The location token stays only on a bound device. An unclaimed device also loses its tenants,
// active tenant id and mode, while a personal one keeps those three.
QCoro::Task<> AppSessionLocalDataSource::clearAuthenticatedState() {
    const auto prefs = prefs_;
    // Read once, before anything is deleted, because it steers both the transaction and the
    // preference removals, the last of which deletes the mode itself.
    const DeviceMode mode = storedMode();
    const bool unclaimed = mode == DeviceMode::unClaimed;
    auto work = [unclaimed](DbConnection& c) {
        UserDao::clear(c);
        if (unclaimed) TenantDao::clearAll(c);
    };
    co_await database_->transaction(std::move(work));
    co_await prefs->token().remove();
    co_await prefs->isLoggedIn().remove();
    if (!device_mode::isBound(mode)) co_await prefs->locationToken().remove();
    if (unclaimed) {
        co_await prefs->activeTenantId().remove();
        co_await prefs->deviceMode().remove();
    }
}

// Stores the user and replaces the whole tenant list in one transaction. The saved active tenant
// id is left alone; if it is not in the new list, readSnapshot falls back to the first tenant.
QCoro::Task<> AppSessionLocalDataSource::persistAuthenticatedUser(QList<TenantEntity> tenants, UserInfo user) {
    const auto userRow = session_mappers::toCompanion(user);
    std::vector<db::TenantCompanion> tenantRows;
    tenantRows.reserve(static_cast<std::size_t>(tenants.size()));
    for (const auto& tenant : tenants) tenantRows.push_back(session_mappers::toCompanion(tenant));
    auto work = [userRow, tenantRows = std::move(tenantRows)](DbConnection& c) {
        UserDao::upsert(c, userRow);
        TenantDao::replaceAll(c, tenantRows);
    };
    co_await database_->transaction(std::move(work));
}

// Updates the given tenant's row in place instead of replacing the list, so other tenants stay
// stored. The user and tenant change together or not at all.
QCoro::Task<> AppSessionLocalDataSource::upsertUser(TenantEntity tenant, UserInfo user) {
    const auto userRow = session_mappers::toCompanion(user);
    // Taken once, before the work is handed to the database, so the time does not depend on when
    // the transaction runs.
    const QDateTime now = clock_.now();
    auto work = [tenant, userRow, now](DbConnection& c) {
        TenantDao::updateMutableFields(c, tenant, now);
        UserDao::upsert(c, userRow);
    };
    co_await database_->transaction(std::move(work));
}
