#pragma once

#include <QString>

#include "core/app_session/domain/app_session_snapshot.h"
#include "ui_kit/widgets/display/missing_value.h"

// What the location binding section shows of the session: names by the language code ("ar"
// the Arabic ones), "—" where there is nothing.
struct BindingInfo {
    QString tenantName;
    QString locationName;
    QString deviceName;
    bool bound = false;

    static BindingInfo of(const AppSessionSnapshotPtr& snapshot, const QString& languageCode);
    bool operator==(const BindingInfo&) const = default;
};

namespace admin_naming {
inline const QString kNone = missing_value::text();
inline const QString kProductName = QStringLiteral("VANTO Dudedev");
// The snapshot's device name, "—" without one.
QString currentName(const AppSessionSnapshotPtr& snapshot);
// A rename is possible when the trimmed field is not empty and differs from the current name.
bool canRename(const QString& field, const QString& currentName);
}  // namespace admin_naming
