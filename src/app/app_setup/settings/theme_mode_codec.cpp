/*
 * Maps modes to text and back by exact, case-sensitive comparison, so "thememode.dark" throws.
 */
#include "app_setup/settings/theme_mode_codec.h"

QString ThemeModeCodec::encode(ThemeMode mode) const {
    // Everything except dark takes the light text, so encoding system and decoding it again gives
    // light.
    return mode == ThemeMode::dark ? QStringLiteral("ThemeMode.dark") : QStringLiteral("ThemeMode.light");
}

ThemeMode ThemeModeCodec::decode(const QString& input) const {
    if (input == QLatin1String("ThemeMode.dark")) return ThemeMode::dark;
    if (input == QLatin1String("ThemeMode.light") || input == QLatin1String("ThemeMode.system"))
        return ThemeMode::light;
    throw ArgumentError(QStringLiteral("input"),
                        QStringLiteral("Cannot convert ") + input + QStringLiteral(" to ThemeMode"));
}
