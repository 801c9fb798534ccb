#pragma once

#include <QList>
#include <QString>
#include <variant>

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"

// The session's events. Their text forms name entities by id only.

// Loads the stored session; the constructor queues it.
struct AppSessionBootstrap {
    bool operator==(const AppSessionBootstrap&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.bootstrap()"); }
};

// A watched table (user, tenants, bound location) changed: re-read the snapshot.
struct AppSessionSnapshotChanged {
    bool operator==(const AppSessionSnapshotChanged&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.snapshotChanged()"); }
};

// Fetch the active tenant's access profile (best effort).
struct AppSessionRefreshPermissions {
    bool operator==(const AppSessionRefreshPermissions&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.refreshPermissions()"); }
};

// A user signed in with these tenants.
struct AppSessionSignedIn {
    UserInfo user;
    QList<TenantEntity> tenants;
    bool operator==(const AppSessionSignedIn&) const = default;
    QString describe() const;  // "AppSessionEvent.signedIn(user: 7, tenants: 2)"
};

struct AppSessionSignOut {
    bool operator==(const AppSessionSignOut&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.signOut()"); }
};

// Forget every device state (the device's location token was refused).
struct AppSessionUnbindDevice {
    bool operator==(const AppSessionUnbindDevice&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.unbindDevice()"); }
};

// A personal device lost its location binding; it stays signed in as personal.
struct AppSessionDowngradeToPersonalMode {
    bool operator==(const AppSessionDowngradeToPersonalMode&) const = default;
    QString describe() const { return QStringLiteral("AppSessionEvent.downgradeToPersonalMode()"); }
};

struct AppSessionSwitchActiveTenant {
    QString tenantId;
    bool operator==(const AppSessionSwitchActiveTenant&) const = default;
    QString describe() const;  // "AppSessionEvent.switchActiveTenant(tenantId: acme)"
};

// The server accepted a device binding.
struct AppSessionBindDevice {
    UserInfo user;
    TenantEntity tenant;
    LocationEntity location;
    bool isStoreMode = false;
    QString deviceId;
    QString deviceName;
    bool awaitingRelogin = false;
    bool operator==(const AppSessionBindDevice&) const = default;
    QString describe() const;
};

// The server accepted a device rename.
struct AppSessionRenameDevice {
    QString deviceId;
    QString deviceName;
    bool operator==(const AppSessionRenameDevice&) const = default;
    QString describe() const;
};

// The device is used as a personal one in this tenant.
struct AppSessionChoosePersonalMode {
    TenantEntity tenant;
    bool markInitialSetupComplete = false;
    bool operator==(const AppSessionChoosePersonalMode&) const = default;
    QString describe() const;
};

using AppSessionEvent =
    std::variant<AppSessionBootstrap, AppSessionSnapshotChanged, AppSessionRefreshPermissions, AppSessionSignedIn,
                 AppSessionSignOut, AppSessionUnbindDevice, AppSessionDowngradeToPersonalMode,
                 AppSessionSwitchActiveTenant, AppSessionBindDevice, AppSessionRenameDevice,
                 AppSessionChoosePersonalMode>;
