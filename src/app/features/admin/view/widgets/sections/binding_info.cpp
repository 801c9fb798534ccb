/*
 * Turns a session snapshot into the names the binding card shows, and decides whether typed text
 * counts as a new device name. A null snapshot is accepted and yields placeholders.
 */
#include "features/admin/view/widgets/sections/binding_info.h"

BindingInfo BindingInfo::of(const AppSessionSnapshotPtr& snapshot, const QString& languageCode) {
    const bool ar = languageCode == QLatin1String("ar");
    BindingInfo info;
    info.tenantName = admin_naming::kProductName;
    info.locationName = admin_naming::kNone;
    info.deviceName = admin_naming::currentName(snapshot);
    // Without a session the tenant stays the product name and bound stays false.
    if (!snapshot) return info;
    if (snapshot->activeTenant)
        info.tenantName = ar ? snapshot->activeTenant->companyNameAr : snapshot->activeTenant->companyNameEn;
    if (snapshot->location) {
        info.locationName = ar ? snapshot->location->nameAr : snapshot->location->nameEn;
        // Only a location makes the device bound; an active tenant alone does not.
        info.bound = true;
    }
    return info;
}

namespace admin_naming {

QString currentName(const AppSessionSnapshotPtr& snapshot) {
    return snapshot && snapshot->deviceName ? *snapshot->deviceName : kNone;
}

bool canRename(const QString& field, const QString& currentName) {
    const QString trimmed = field.trimmed();
    return !trimmed.isEmpty() && trimmed != currentName;
}

}  // namespace admin_naming
