/*
 * Builds the one-line text form of the binding events that carry data; events without fields have
 * theirs inline in the header. Each text gives the event name followed by its field values in
 * brackets, and nothing here changes the event.
 */
#include "features/location/api/location_binding_event.h"

namespace {
// Writes a flag as a word, so refresh = true reads "refresh: true" in the text.
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString LocationBindingUserTypeSelected::describe() const {
    return QStringLiteral("LocationBindingEvent.userTypeSelected(isPersonalDevice: %1)").arg(flag(isPersonalDevice));
}

QString LocationBindingTenantSelected::describe() const {
    // Just the id stands for the tenant; its other fields stay out of the text.
    return QStringLiteral("LocationBindingEvent.tenantSelected(tenant: %1)").arg(tenant.id);
}

QString LocationBindingLocationsRequested::describe() const {
    return QStringLiteral("LocationBindingEvent.locationsRequested(refresh: %1)").arg(flag(refresh));
}

QString LocationBindingLocationSelected::describe() const {
    return QStringLiteral("LocationBindingEvent.locationSelected(location: %1)").arg(location.describe());
}

QString LocationBindingSearchChanged::describe() const {
    // Both values go into one arg() call, which fills the places in a single pass. With chained
    // calls, a typed query containing "%2" would itself be replaced by the locale.
    return QStringLiteral("LocationBindingEvent.searchChanged(query: %1, locale: %2)").arg(query, locale);
}

QString LocationBindingRegisteredDevicesRequested::describe() const {
    return QStringLiteral("LocationBindingEvent.registeredDevicesRequested(refresh: %1)").arg(flag(refresh));
}

QString LocationBindingSubmitted::describe() const {
    return QStringLiteral("LocationBindingEvent.submitted(deviceName: %1)").arg(deviceName);
}

QString LocationBindingRenameDeviceRequested::describe() const {
    return QStringLiteral("LocationBindingEvent.renameDeviceRequested(deviceName: %1)").arg(deviceName);
}

QString LocationBindingDeviceNameCheckRequested::describe() const {
    return QStringLiteral("LocationBindingEvent.deviceNameCheckRequested(deviceName: %1)").arg(deviceName);
}
