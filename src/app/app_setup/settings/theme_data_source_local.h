#pragma once

#include <QCoroTask>
#include <memory>
#include <optional>

#include "ui_kit/theme/app_theme.h"
#include "app_setup/settings/theme_mode_codec.h"
#include "core/cache/preferences_dao.h"

// The theme in the preferences: the seed colour (ARGB integer), the mode (codec text) and the
// density (its name), each under its key below.
class ThemeDataSourceLocal : public PreferencesDao {
public:
    static inline const QString modeKey = QStringLiteral("theme.mode");
    static inline const QString seedColorKey = QStringLiteral("theme.seed_color");
    static inline const QString densityKey = QStringLiteral("theme.density");

    explicit ThemeDataSourceLocal(std::shared_ptr<PreferencesStore> store);

    // Absent unless both the seed colour and the mode are stored. A mode the codec cannot
    // decode, or a key holding another type, counts as absent: it is removed with a warning.
    QCoro::Task<std::optional<AppTheme>> getTheme();
    // Writes the seed colour, then the mode, then the density; throws when a write fails.
    QCoro::Task<> setTheme(AppTheme theme);

private:
    ThemeModeCodec codec_;
};
