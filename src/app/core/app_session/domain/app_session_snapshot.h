#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "core/app_session/domain/device_mode.h"
#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/permissions/vanto_permission.h"
#include "core/permissions/vanto_solution.h"

// The app bars' identity block.
struct SessionHeaderIdentity {
    bool isLocation = false;
    QString subtitle;
    QString title;
    bool operator==(const SessionHeaderIdentity&) const = default;
};

// The application session at one moment. Immutable and shared by reference: two snapshots
// are the same only when they are the same object (see AppSessionSnapshotPtr), so it has no
// value equality.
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
    std::optional<QString> locationToken;  // a credential: masked in describe()

    // The access gates (AppSessionSnapshotExt).
    const FunctionTypeFeatures* features() const;
    bool hasSolution(VantoSolution solution) const;
    bool hasAnySolution(std::initializer_list<VantoSolution> solutions) const;
    bool hasPermission(VantoPermission permission) const;
    bool hasAnyPermission(std::initializer_list<VantoPermission> permissions) const;

    bool isDeviceBound() const { return device_mode::isBound(deviceMode); }
    bool isPersonalBounded() const { return deviceMode == DeviceMode::locationPersonal; }
    // A store device without its location token (the secure storage lost it): it keeps its
    // binding and waits for an administrator's sign-in to be activated again.
    bool needsActivation() const {
        return deviceMode == DeviceMode::store && (!locationToken || locationToken->isEmpty());
    }
    bool canChangeDeviceLocation() const { return hasPermission(VantoPermission::changeDeviceLocation); }
    bool isAdminBySession() const;
    bool canSeeAdminEntry() const;
    bool canViewTasks() const { return hasPermission(VantoPermission::viewTasks); }
    bool canAccessTasks() const { return hasSolution(VantoSolution::tasks) && canViewTasks(); }
    bool canViewInventory() const { return hasPermission(VantoPermission::viewLocationStock); }
    bool canAccessInventoryTab() const;
    bool canAddLocationStock() const { return hasPermission(VantoPermission::addLocationStock); }
    bool canCreateMovingStockOrder() const { return hasPermission(VantoPermission::createMovingStockOrder); }
    bool canAccessPos() const;
    bool allowFulfillingOrder() const;
    bool canAccessOrdersManagement() const { return hasSolution(VantoSolution::orders) && allowFulfillingOrder(); }
    bool allowOrderDelivery() const;
    bool canDeliverOrders() const { return hasPermission(VantoPermission::deliverOrders); }
    bool canAccessOrderDelivery() const;

    // Display: the user's name in personal mode, else the bound location's name in the asked
    // language (the English one when it has no Arabic name).
    std::optional<QString> displayName(bool english = true) const;
    // "Location", or in personal mode the active tenant's role (empty without one).
    QString displayRole() const;
    SessionHeaderIdentity headerIdentity(bool isEnglish) const;

    // The location token shows masked.
    QString describe() const;
};

using AppSessionSnapshotPtr = std::shared_ptr<const AppSessionSnapshot>;
