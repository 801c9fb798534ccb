#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "core/routing/app_route.h"
#include "ui_kit/widgets/modals/setting_option_config.h"
#include "ui_kit/widgets/modals/setting_profile_config.h"

// What the POS settings entries do; the shell fills them in.
struct PosSettingsActions {
    std::function<void()> closeMenu;      // the settings menu or the compact drawer
    std::function<void()> cashInOut;      // the menu stays open
    std::function<void()> printerSettings;
    std::function<void()> reloadData;
    std::function<void()> closeSession;
    std::function<void()> showCatalog;
    std::function<void(AppRoute)> go;
};

namespace pos_settings {

// The cashier's name over the role; "Cashier" / "كاشير" for either when absent.
SettingProfileConfig profile(const QWidget* context, const std::optional<QString>& name, const std::optional<QString>& role);
// "Cash In/Out", "Printer Settings", "Reload Data", "Close Session".
std::vector<SettingOptionConfig> options(const QWidget* context, const PosSettingsActions& actions);
// "Catalog", "Customers", "All Orders": each closes the drawer first.
std::vector<SettingOptionConfig> drawerOnlyOptions(const QWidget* context, const PosSettingsActions& actions);
// The wide bar's settings button: a user icon, the cashier's name in bold and a down arrow.
QWidget* cashierPill(QWidget* context, const std::optional<QString>& name, std::function<void()> onTap);

}  // namespace pos_settings
