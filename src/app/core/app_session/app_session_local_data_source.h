/*
 * Keeps shared ownership of the database, its tenant, user and location accessors and the session
 * preferences, and hands each back through a const getter. The class does no reading or writing of
 * its own; work on the stored session goes through the returned pointers.
 */
#pragma once

#include <memory>

// Forward declarations are enough here, since a shared_ptr can be held, moved and destroyed while
// its target type is incomplete.
class AppDatabase;
class AppSessionPrefs;
class LocationDao;
class TenantDao;
class UserDao;

// The stored session: user, tenants and bound location in the database, device state in the
// session preferences.
class AppSessionLocalDataSource {
public:
    AppSessionLocalDataSource(std::shared_ptr<AppDatabase> database, std::shared_ptr<TenantDao> tenantDao,
                              std::shared_ptr<UserDao> userDao, std::shared_ptr<LocationDao> locationDao,
                              std::shared_ptr<AppSessionPrefs> prefs)
        : database_(std::move(database)),
          tenantDao_(std::move(tenantDao)),
          userDao_(std::move(userDao)),
          locationDao_(std::move(locationDao)),
          prefs_(std::move(prefs)) {}
    virtual ~AppSessionLocalDataSource() = default;

    // The getters return references to the members, so a caller that may outlive this object has
    // to copy the pointer.
    const std::shared_ptr<AppDatabase>& database() const { return database_; }
    const std::shared_ptr<TenantDao>& tenantDao() const { return tenantDao_; }
    const std::shared_ptr<UserDao>& userDao() const { return userDao_; }
    const std::shared_ptr<LocationDao>& locationDao() const { return locationDao_; }
    const std::shared_ptr<AppSessionPrefs>& prefs() const { return prefs_; }

private:
    std::shared_ptr<AppDatabase> database_;
    std::shared_ptr<TenantDao> tenantDao_;
    std::shared_ptr<UserDao> userDao_;
    std::shared_ptr<LocationDao> locationDao_;
    std::shared_ptr<AppSessionPrefs> prefs_;
};
