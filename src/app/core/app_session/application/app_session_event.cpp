/*
 * Builds the text forms of the events that carry data, for use as readable one-line descriptions.
 * Users, tenants and locations appear by id or count, so their other fields stay out of the text.
 */
#include "core/app_session/application/app_session_event.h"

namespace {
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

// The tenants are given as a count only.
QString AppSessionSignedIn::describe() const {
    return QStringLiteral("AppSessionEvent.signedIn(user: %1, tenants: %2)").arg(user.id).arg(tenants.size());
}

QString AppSessionSwitchActiveTenant::describe() const {
    return QStringLiteral("AppSessionEvent.switchActiveTenant(tenantId: %1)").arg(tenantId);
}

QString AppSessionBindDevice::describe() const {
    return QStringLiteral("AppSessionEvent.bindDevice(deviceId: %1, isStoreMode: %2, tenant: %3, location: %4, "
                          "awaitingRelogin: %5)")
        .arg(deviceId, flag(isStoreMode), tenant.id)
        .arg(location.id)
        .arg(flag(awaitingRelogin));
}

QString AppSessionRenameDevice::describe() const {
    // Passing both values in one arg() call replaces them in a single pass, so a device name such
    // as "Till %2" is printed as it is and not expanded again.
    return QStringLiteral("AppSessionEvent.renameDevice(deviceId: %1, deviceName: %2)").arg(deviceId, deviceName);
}

QString AppSessionChoosePersonalMode::describe() const {
    return QStringLiteral("AppSessionEvent.choosePersonalMode(tenant: %1, markInitialSetupComplete: %2)")
        .arg(tenant.id, flag(markInitialSetupComplete));
}
