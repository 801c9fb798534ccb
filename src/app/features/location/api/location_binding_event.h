#pragma once

#include <QString>
#include <variant>

#include "core/app_session/domain/tenant_entity.h"
#include "features/location/api/select_location_entity.h"

// The binding state holder's events. Their text forms carry no secret.

// The setup wizard opens on an unclaimed device: back to the initial state.
struct LocationBindingStarted {
    bool operator==(const LocationBindingStarted&) const = default;
    QString describe() const { return QStringLiteral("LocationBindingEvent.started()"); }
};

// The rebind wizard opens, or the naming section is done: back to the initial state.
struct LocationBindingReset {
    bool operator==(const LocationBindingReset&) const = default;
    QString describe() const { return QStringLiteral("LocationBindingEvent.reset()"); }
};

struct LocationBindingUserTypeSelected {
    bool isPersonalDevice = false;
    bool operator==(const LocationBindingUserTypeSelected&) const = default;
    QString describe() const;
};

struct LocationBindingTenantSelected {
    TenantEntity tenant;
    bool operator==(const LocationBindingTenantSelected&) const = default;
    QString describe() const;  // the tenant by id
};

// First page (refresh) or the next one.
struct LocationBindingLocationsRequested {
    bool refresh = true;
    bool operator==(const LocationBindingLocationsRequested&) const = default;
    QString describe() const;
};

struct LocationBindingLocationSelected {
    SelectLocationEntity location;
    bool operator==(const LocationBindingLocationSelected&) const = default;
    QString describe() const;
};

// The location search text changed; `locale` is the language code (carried, not used).
struct LocationBindingSearchChanged {
    QString query;
    QString locale;
    bool operator==(const LocationBindingSearchChanged&) const = default;
    QString describe() const;
};

struct LocationBindingRegisteredDevicesRequested {
    bool refresh = true;
    bool operator==(const LocationBindingRegisteredDevicesRequested&) const = default;
    QString describe() const;
};

// Bind the device under this (already trimmed) name.
struct LocationBindingSubmitted {
    QString deviceName;
    bool operator==(const LocationBindingSubmitted&) const = default;
    QString describe() const;
};

struct LocationBindingRenameDeviceRequested {
    QString deviceName;
    bool operator==(const LocationBindingRenameDeviceRequested&) const = default;
    QString describe() const;
};

struct LocationBindingDeviceNameCheckRequested {
    QString deviceName;
    bool operator==(const LocationBindingDeviceNameCheckRequested&) const = default;
    QString describe() const;
};

// Activate again a store device whose location token was lost, under its kept id and name, with
// the signed-in administrator's access.
struct LocationBindingReactivationRequested {
    bool operator==(const LocationBindingReactivationRequested&) const = default;
    QString describe() const { return QStringLiteral("LocationBindingEvent.reactivationRequested()"); }
};

using LocationBindingEvent =
    std::variant<LocationBindingStarted, LocationBindingReset, LocationBindingUserTypeSelected,
                 LocationBindingTenantSelected, LocationBindingLocationsRequested, LocationBindingLocationSelected,
                 LocationBindingSearchChanged, LocationBindingRegisteredDevicesRequested, LocationBindingSubmitted,
                 LocationBindingRenameDeviceRequested, LocationBindingDeviceNameCheckRequested,
                 LocationBindingReactivationRequested>;
