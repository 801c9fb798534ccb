#include "features/admin/view/widgets/sections/binding_info.h"

#include <QRegularExpression>

BindingInfo BindingInfo::of(const AppSessionSnapshotPtr& snapshot, const QString& languageCode) {
    const bool ar = languageCode == QLatin1String("ar");
    BindingInfo info;
    info.tenantName = admin_naming::kProductName;
    info.locationName = admin_naming::kNone;
    info.deviceName = admin_naming::currentName(snapshot);
    if (!snapshot) return info;
    if (snapshot->activeTenant)
        info.tenantName = ar ? snapshot->activeTenant->companyNameAr : snapshot->activeTenant->companyNameEn;
    if (snapshot->location) {
        info.locationName = ar ? snapshot->location->nameAr : snapshot->location->nameEn;
        info.bound = true;
    }
    return info;
}

QString BindingInfo::initials(const QString& name) {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = name.trimmed().split(blanks);
    if (parts.isEmpty() || parts.first().isEmpty()) return admin_naming::kProductName.left(2).toUpper();
    if (parts.size() >= 2) return (parts[0].left(1) + parts[1].left(1)).toUpper();
    return parts[0].left(2).toUpper();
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
