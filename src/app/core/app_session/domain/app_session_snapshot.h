#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/app_session/domain/device_mode.h"
#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"

// The application session at one moment. Immutable and shared by reference: two snapshots
// are the same only when they are the same object (see AppSessionSnapshotPtr).
struct AppSessionSnapshot {
    UserInfo user;
    QList<TenantEntity> tenants;
    std::optional<TenantEntity> activeTenant;
    std::optional<LocationEntity> location;
    bool hasCompletedInitialSetup = false;
    bool shouldShowModeChoiceAfterDeactivation = false;
    DeviceMode deviceMode = DeviceMode::unClaimed;
    std::optional<QString> deviceName;
    std::optional<QString> deviceId;
    std::optional<QString> locationToken;  // a credential: never in describe() or logs

    bool isDeviceBound() const { return device_mode::isBound(deviceMode); }
    bool canChangeDeviceLocation() const {
        return activeTenant && activeTenant->hasPermission(QStringLiteral("change device location"));
    }
    // Leaves out the location token.
    QString describe() const {
        return QStringLiteral("AppSessionSnapshot(user: %1, tenant: %2, location: %3, %4)")
            .arg(user.id)
            .arg(activeTenant ? activeTenant->id : QStringLiteral("none"))
            .arg(location ? QString::number(location->id) : QStringLiteral("none"))
            .arg(device_mode::describe(deviceMode));
    }
};

using AppSessionSnapshotPtr = std::shared_ptr<const AppSessionSnapshot>;
