#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

// Which of the light and dark themes is shown; `system` follows the operating system.
enum class ThemeMode { system, light, dark };

// The layout density the user prefers.
enum class DensityPreference { compact, comfortable, spacious };

QString themeModeName(ThemeMode mode);                         // "system", "light", "dark"
QString densityName(DensityPreference density);                // "compact", "comfortable", "spacious"
std::optional<DensityPreference> densityFromName(const QString& name);  // exact name, else nothing

// The display settings value: theme mode, seed colour (32-bit ARGB) and density.
struct AppTheme {
    static constexpr quint32 defaultSeedColor = 0xFF2900FF;

    ThemeMode mode = ThemeMode::system;
    quint32 seedColor = defaultSeedColor;
    DensityPreference density = DensityPreference::comfortable;

    // The default theme: system mode, seed 0xFF2900FF, comfortable.
    static AppTheme defaults() { return AppTheme{}; }

    AppTheme copyWith(ThemeMode newMode) const {
        AppTheme copy = *this;
        copy.mode = newMode;
        return copy;
    }

    bool operator==(const AppTheme&) const = default;
    // "AppTheme(mode: dark, seedColor: 0xff2900ff, density: comfortable)"
    QString describe() const;
};
