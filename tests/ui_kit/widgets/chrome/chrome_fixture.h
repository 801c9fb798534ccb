/*
 * Supplies the window and the session data that the chrome tests build on. The theme holder and
 * the hooks are provided on the window before it is shown, so widgets created in it later can find
 * both. A test then replaces single hooks or calls setSnapshot, which stores the data and signals
 * the change.
 */
#pragma once

#include <QApplication>
#include <QLocale>
#include <QWidget>
#include <memory>

#include "core/app_session/domain/app_session_snapshot.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

// A shown window of a size and language with the kit's theme holder and the chrome hooks on
// it; motion is reduced so routes and drawers stand at their places at once.
struct ChromeWindow {
    // Layout direction and locale are set on the window itself in addition to the holder's locale.
    explicit ChromeWindow(QSize size, bool arabic = false, bool reduceMotion = true) : motion(reduceMotion) {
        holder.provideOn(&window);
        holder.setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        hooks.provideOn(&window);
        window.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
        window.setLocale(QLocale(arabic ? QLocale::Arabic : QLocale::English));
        window.resize(size);
        window.show();
        QApplication::processEvents();
    }
    // Asks without requiring a modal host, so it may be called before a modal has been opened.
    ModalRoute* top() {
        ModalHost* host = ModalHost::maybeOf(&window);
        return host ? host->top() : nullptr;
    }
    void setSnapshot(AppSessionSnapshotPtr s) {
        snapshot = std::move(s);
        // The hook returns the field rather than a copy taken now, so it refers to this object.
        // The signal follows the assignment, so listeners that ask at once get the new data.
        hooks.snapshot = [this] { return snapshot; };
        Q_EMIT hooks.snapshotChanged();
    }

    // First among the members, so motion is set before the window exists and restored after it is
    // gone.
    ReduceMotionGuard motion;
    QWidget window;
    KitThemeHolder holder;
    ChromeHooks hooks;
    AppSessionSnapshotPtr snapshot;
};

// Builds a new snapshot on each call, with the same user, tenant and location in both languages.
// Only the device mode and the one optional permission vary.
inline AppSessionSnapshotPtr snapshotFor(DeviceMode mode, bool canChangeLocation = false) {
    auto s = std::make_shared<AppSessionSnapshot>();
    s->deviceMode = mode;
    s->user.name = QStringLiteral("Sara");
    TenantEntity tenant;
    tenant.id = QStringLiteral("acme");
    tenant.companyNameEn = QStringLiteral("Acme Trading");
    tenant.companyNameAr = QStringLiteral("أكمي للتجارة");
    if (canChangeLocation) tenant.permissions = {QStringLiteral("change device location")};
    s->activeTenant = tenant;
    LocationEntity location;
    location.id = 7;
    location.nameEn = QStringLiteral("Olaya Branch");
    location.nameAr = QStringLiteral("فرع العليا");
    s->location = location;
    return s;
}
