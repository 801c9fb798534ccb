/*
 * Gives the theme settings their text names, finds a density again from its name, and joins the
 * names into one description.
 */
#include "ui_kit/theme/app_theme.h"

QString themeModeName(ThemeMode mode) {
    switch (mode) {
    case ThemeMode::system: return QStringLiteral("system");
    case ThemeMode::light: return QStringLiteral("light");
    case ThemeMode::dark: return QStringLiteral("dark");
    }
    // Reached only by a value outside the enumerators; without a default case a compiler can warn
    // when a new one is left out.
    return {};
}

QString densityName(DensityPreference density) {
    switch (density) {
    case DensityPreference::compact: return QStringLiteral("compact");
    case DensityPreference::comfortable: return QStringLiteral("comfortable");
    case DensityPreference::spacious: return QStringLiteral("spacious");
    }
    return {};
}

std::optional<DensityPreference> densityFromName(const QString& name) {
    // Compares with densityName, so both directions share one spelling; a new density must join
    // this list to be found.
    for (auto density : {DensityPreference::compact, DensityPreference::comfortable, DensityPreference::spacious})
        if (densityName(density) == name) return density;
    return std::nullopt;
}

QString AppTheme::describe() const {
    // Padding keeps eight digits when the top byte is small: 0x00FF00FF prints as 00ff00ff.
    return QStringLiteral("AppTheme(mode: %1, seedColor: 0x%2, density: %3)")
        .arg(themeModeName(mode), QString::number(seedColor, 16).rightJustified(8, QLatin1Char('0')),
             densityName(density));
}
