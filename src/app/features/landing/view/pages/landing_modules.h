#pragma once

#include <QString>
#include <functional>
#include <set>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"

// One module the landing screen can offer: title (in the current language), icon, an optional
// tap, the device modes it is offered in and its gate on the session.
struct LandingModule {
    QString id;
    QString title;
    QString icon;
    std::function<void()> onTap;  // none: shown greyed and inert
    std::set<DeviceMode> modes;
    std::function<bool(const AppSessionSnapshot&)> gate;

    bool isAvailable(const AppSessionSnapshot* snapshot) const {
        return snapshot && modes.contains(snapshot->deviceMode) && gate(*snapshot);
    }
};

// The screen's derived texts.
namespace landing_texts {
inline const QString kProduct = QStringLiteral("VANTO Dudedev");
// Before 12 morning, 12 to 16 afternoon, from 17 evening (one Arabic text for the last two).
QString greeting(int hour, bool arabic);
// The active tenant's company name in the language, the other language's when it has none;
// the product name without a tenant or for an empty name.
QString tenantName(const AppSessionSnapshot* snapshot, bool arabic);
struct Identity {
    QString title;
    QString subtitle;
    bool isLocation = true;
};
Identity identity(const AppSessionSnapshot* snapshot, bool arabic);
}  // namespace landing_texts
