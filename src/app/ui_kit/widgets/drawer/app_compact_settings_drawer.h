#pragma once

#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "core/app_session/domain/app_session_snapshot.h"
#include "ui_kit/widgets/drawer/compact_sidebar_drawer.h"
#include "ui_kit/widgets/modals/setting_option_config.h"
#include "ui_kit/widgets/modals/setting_profile_config.h"

struct AppCompactSettingsDrawerOptions {
    std::optional<SettingProfileConfig> settingsProfile{};
    std::optional<std::vector<SettingOptionConfig>> settingsOptions{};
    std::optional<std::vector<SettingOptionConfig>> drawerOnlyOptions{};
};

// The end drawer of narrow screens, made from the session snapshot: the profile's name or the
// active tenant's company name over the bound location's name ("Not Defined" without them),
// the tenant logo (or a person glyph with a profile), the page's entries or the default ones
// (admin settings where the session may see them, the update check) and sign-out on
// personal devices.
class AppCompactSettingsDrawer : public CompactSidebarDrawer {
public:
    using Options = AppCompactSettingsDrawerOptions;
    explicit AppCompactSettingsDrawer(Options options, QWidget* parent);

    // The entries it shows, for a snapshot and the page's values, at a language.
    struct Entries {
        QString title;
        QString subtitle;
        std::vector<CompactSidebarDrawerAction> actions;
        std::vector<CompactSidebarDrawerAction> footerActions;
    };
    // The entries close `self` (the drawer; the context when absent) before they act.
    static Entries entriesFor(QWidget* context, const AppSessionSnapshotPtr& snapshot, const Options& options,
                              std::shared_ptr<QPointer<QWidget>> self = nullptr);

private:
    using Made = std::pair<Entries, std::shared_ptr<QPointer<QWidget>>>;
    AppCompactSettingsDrawer(Made made, QWidget* picture, QWidget* parent);
};
