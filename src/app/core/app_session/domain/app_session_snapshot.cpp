/*
 * Answers questions about a session snapshot: which features the user may reach, and which names
 * and roles to show. The gates combine the active tenant's solutions, permissions and function
 * type with the device mode, and without an active tenant the solution and permission checks are
 * false. The methods are const and compute their answer on each call from the snapshot's own
 * fields, so they need no order of calls. Where a function type or one of its switches is absent,
 * each gate applies its own default, and these defaults differ.
 */
#include "core/app_session/domain/app_session_snapshot.h"

#include <algorithm>

namespace {

// The name in the display language, the other one when that is empty.
QString inLanguage(const QString& en, const QString& ar, bool isEnglish) {
    // With isEnglish, an empty en and an ar of "X" give "X". When both are empty the result is
    // empty.
    const QString& first = isEnglish ? en : ar;
    return first.isEmpty() ? (isEnglish ? ar : en) : first;
}

QString optionalText(const std::optional<QString>& text) { return text.value_or(QStringLiteral("null")); }

}  // namespace

// Null means no active tenant or a tenant without a function type; callers pick their own default
// for that. The pointer leads into the active tenant's data, so it must not outlive it.
const FunctionTypeFeatures* AppSessionSnapshot::features() const {
    if (!activeTenant || !activeTenant->functionType) return nullptr;
    return &activeTenant->functionType->features;
}

// Solutions are matched by numeric id, as TenantSolution carries no enum value.
bool AppSessionSnapshot::hasSolution(VantoSolution solution) const {
    if (!activeTenant) return false;
    const int id = vanto_solution::id(solution);
    return std::any_of(activeTenant->solutions.cbegin(), activeTenant->solutions.cend(),
                       [id](const TenantSolution& s) { return s.id == id; });
}

// An empty list gives false, as any_of finds no match; hasAnyPermission behaves the same.
bool AppSessionSnapshot::hasAnySolution(std::initializer_list<VantoSolution> solutions) const {
    return std::any_of(solutions.begin(), solutions.end(), [this](VantoSolution s) { return hasSolution(s); });
}

bool AppSessionSnapshot::hasPermission(VantoPermission permission) const {
    return activeTenant && activeTenant->hasPermission(permission);
}

bool AppSessionSnapshot::hasAnyPermission(std::initializer_list<VantoPermission> permissions) const {
    return std::any_of(permissions.begin(), permissions.end(), [this](VantoPermission p) { return hasPermission(p); });
}

// Store mode gives false here, although canSeeAdminEntry gives true for it: seeing the entry does
// not make the session an admin's. The switch has no default label, so a compiler that checks enum
// switches can point out a mode added later.
bool AppSessionSnapshot::isAdminBySession() const {
    switch (deviceMode) {
        case DeviceMode::personal:
        case DeviceMode::locationPersonal: return canChangeDeviceLocation();
        case DeviceMode::store:
        case DeviceMode::unClaimed: break;
    }
    return false;
}

bool AppSessionSnapshot::canSeeAdminEntry() const {
    switch (deviceMode) {
        case DeviceMode::store: return true;
        case DeviceMode::personal:
        case DeviceMode::locationPersonal: return canChangeDeviceLocation();
        case DeviceMode::unClaimed: break;
    }
    return false;
}

// Either of the two solutions is enough, but canViewInventory must hold as well.
bool AppSessionSnapshot::canAccessInventoryTab() const {
    return hasAnySolution({VantoSolution::inventorySync, VantoSolution::realTimeInventoryTracking}) &&
           canViewInventory();
}

// The solution is a must, while the switch can only take access away. With the solution present,
// no function type, an unset posEnabled and a true one all give access; an explicit false denies
// it.
bool AppSessionSnapshot::canAccessPos() const {
    if (!hasSolution(VantoSolution::pos)) return false;
    const FunctionTypeFeatures* f = features();
    return !f || f->posEnabled.value_or(true);
}

// The default is the reverse of canAccessPos: a missing function type or an unset switch means no.
// allowOrderDelivery follows the same rule.
bool AppSessionSnapshot::allowFulfillingOrder() const {
    const FunctionTypeFeatures* f = features();
    return f && f->allowFulfillingOrder.value_or(false);
}

bool AppSessionSnapshot::allowOrderDelivery() const {
    const FunctionTypeFeatures* f = features();
    return f && f->allowOrderDelivery.value_or(false);
}

// The presence of a function type decides which source counts. With one present, an unset
// allowOrderDelivery gives false even if canDeliverOrders() would be true; the latter is asked
// only when there is no function type.
bool AppSessionSnapshot::canAccessOrderDelivery() const {
    if (activeTenant && activeTenant->functionType) return allowOrderDelivery();
    return canDeliverOrders();
}

// Personal mode needs no location and returns the user's name. The other modes return none without
// a location, and an empty nameAr falls back to nameEn.
std::optional<QString> AppSessionSnapshot::displayName(bool english) const {
    if (deviceMode == DeviceMode::personal) return user.name;
    if (!location) return std::nullopt;
    return english || location->nameAr.isEmpty() ? location->nameEn : location->nameAr;
}

QString AppSessionSnapshot::displayRole() const {
    if (deviceMode != DeviceMode::personal) return QStringLiteral("Location");
    // A missing tenant and a tenant without a role both give an empty text.
    return activeTenant ? activeTenant->role.value_or(QString()) : QString();
}

// Both names are worked out before the switch and are empty when their source is missing, so no
// branch has to test for a tenant or location again.
SessionHeaderIdentity AppSessionSnapshot::headerIdentity(bool isEnglish) const {
    const QString tenantName =
        activeTenant ? inLanguage(activeTenant->companyNameEn, activeTenant->companyNameAr, isEnglish) : QString();
    const QString locationName = location ? inLanguage(location->nameEn, location->nameAr, isEnglish) : QString();
    switch (deviceMode) {
        case DeviceMode::personal:
            return {false, activeTenant ? activeTenant->role.value_or(QString()) : QString(), user.name};
        case DeviceMode::locationPersonal: return {true, locationName, user.name};
        case DeviceMode::store:
        // Both modes leave the switch and share the return below it, which pairs the location with
        // the company and not with the user.
        case DeviceMode::unClaimed: break;
    }
    return {true, locationName, tenantName};
}

// Tenants are listed by id alone. The first nine values fill %1 to %9 in one call, so marker-like
// text inside a name is left as it is.
QString AppSessionSnapshot::describe() const {
    QStringList tenantIds;
    for (const auto& tenant : tenants) tenantIds << tenant.id;
    return QStringLiteral("AppSessionSnapshot(user: %1, tenants: [%2], activeTenant: %3, location: %4, "
                          "hasCompletedInitialSetup: %5, shouldShowModeChoiceAfterDeactivation: %6, deviceMode: %7, "
                          "deviceName: %8, deviceId: %9, ")
               .arg(user.describe(), tenantIds.join(QStringLiteral(", ")),
                    activeTenant ? activeTenant->id : QStringLiteral("null"),
                    location ? location->describe() : QStringLiteral("null"),
                    hasCompletedInitialSetup ? QStringLiteral("true") : QStringLiteral("false"),
                    shouldShowModeChoiceAfterDeactivation ? QStringLiteral("true") : QStringLiteral("false"),
                    device_mode::describe(deviceMode), optionalText(deviceName), optionalText(deviceId)) +
           QStringLiteral("locationToken: ") + (locationToken ? QStringLiteral("***") : QStringLiteral("null")) +
           QLatin1Char(')');
}
