/*
 * Derives a theme's colour roles from a few key colours. Each key is reduced to a hue and chroma
 * that define a tonal palette, and a role is that palette read at a set tone from 0 (black) to 100
 * (white). For the same keys, light and dark differ only in the tones they pick. The key's own
 * lightness is dropped, so a brand colour can appear lighter or darker than it was given.
 */
#include "ui_kit/theme/color_scheme.h"

#include <algorithm>

#include "ui_kit/theme/hct.h"

namespace {
QColor argb(quint32 v) { return QColor::fromRgba(v); }
QColor tone(const TonalPalette& palette, int t) { return QColor::fromRgba(palette.tone(t)); }

// A key colour's palette keeps its hue and chroma, with a floor so a greyish key still tints.
TonalPalette keyPalette(const QColor& key, double minChroma) {
    // With a floor of 36, a key of chroma 2 is raised to 36 while one of chroma 60 keeps 60.
    const Hct hct = Hct::fromArgb(key.rgba());
    return TonalPalette(hct.hue(), std::max(hct.chroma(), minChroma));
}

// Holds tones, not colours, for the four roles that change between light and dark.
struct Roles {
    int base, on, container, onContainer;
};

// The eight outputs share one type, so swapped arguments would still compile; callers must keep
// this order. The four fixed roles ignore r and have the same tones in both themes.
void fill(const TonalPalette& p, Roles r, QColor& base, QColor& on, QColor& container, QColor& onContainer,
          QColor& fixed, QColor& fixedDim, QColor& onFixed, QColor& onFixedVariant) {
    base = tone(p, r.base);
    on = tone(p, r.on);
    container = tone(p, r.container);
    onContainer = tone(p, r.onContainer);
    fixed = tone(p, 90);
    fixedDim = tone(p, 80);
    onFixed = tone(p, 10);
    onFixedVariant = tone(p, 30);
}
}  // namespace

SchemeColors SchemeColors::builtInLight() {
    // Filled by position, so the order must follow the SchemeColors fields, with error last.
    return {argb(0xFF2A82D5), argb(0xFF6100ED), argb(0xFF00DAC5), argb(0xFF370191), argb(0xFF0D589E),
            argb(0xFF8D0000)};
}

SchemeColors SchemeColors::builtInDark() {
    SchemeColors colors = builtInLight();
    colors.error = argb(0xFFF44336);
    return colors;
}

SchemeColors SchemeColors::fromBrand(const QColor& primary, const QColor& secondary, bool dark) {
    // The flag affects only the error colour, since the two built-in sets are otherwise the same.
    SchemeColors colors = dark ? builtInDark() : builtInLight();
    colors.primary = primary;
    colors.secondary = secondary;
    return colors;
}

ColorScheme ColorScheme::fromSchemeColors(const SchemeColors& colors, bool dark) {
    const TonalPalette primary = keyPalette(colors.primary, 36);
    const TonalPalette secondary = keyPalette(colors.secondary, 16);
    const TonalPalette tertiary = keyPalette(colors.tertiary, 24);
    const TonalPalette error = keyPalette(colors.error, 48);
    // Neutrals borrow the primary hue, so a new primary colour also shifts the tint of surfaces
    // and outlines.
    const TonalPalette neutral(primary.hue(), 4);
    const TonalPalette neutralVariant(primary.hue(), 8);

    ColorScheme s;
    s.dark = dark;
    // Dark puts tone 20 content on an 80 base, light puts 100 on 40; the gap of 60 keeps content
    // readable on its base.
    const Roles accent = dark ? Roles{80, 20, 30, 90} : Roles{40, 100, 90, 10};
    const Roles secondaryRoles = dark ? Roles{80, 20, 30, 90} : Roles{40, 100, 95, 10};
    const Roles tertiaryRoles = dark ? Roles{80, 20, 30, 90} : Roles{30, 100, 80, 10};
    fill(primary, accent, s.primary, s.onPrimary, s.primaryContainer, s.onPrimaryContainer, s.primaryFixed,
         s.primaryFixedDim, s.onPrimaryFixed, s.onPrimaryFixedVariant);
    fill(secondary, secondaryRoles, s.secondary, s.onSecondary, s.secondaryContainer, s.onSecondaryContainer,
         s.secondaryFixed, s.secondaryFixedDim, s.onSecondaryFixed, s.onSecondaryFixedVariant);
    fill(tertiary, tertiaryRoles, s.tertiary, s.onTertiary, s.tertiaryContainer, s.onTertiaryContainer,
         s.tertiaryFixed, s.tertiaryFixedDim, s.onTertiaryFixed, s.onTertiaryFixedVariant);
    // Error has no fixed variants, so it reads the accent tones directly instead of going through
    // fill().
    s.error = tone(error, accent.base);
    s.onError = tone(error, accent.on);
    s.errorContainer = tone(error, accent.container);
    s.onErrorContainer = tone(error, accent.onContainer);

    s.surface = tone(neutral, dark ? 6 : 98);
    s.surfaceDim = tone(neutral, dark ? 6 : 87);
    s.surfaceBright = tone(neutral, dark ? 24 : 98);
    // From lowest to highest, the containers darken from 100 to 90 in light and lighten from 4 to
    // 22 in dark.
    s.surfaceContainerLowest = tone(neutral, dark ? 4 : 100);
    s.surfaceContainerLow = tone(neutral, dark ? 10 : 96);
    s.surfaceContainer = tone(neutral, dark ? 12 : 94);
    s.surfaceContainerHigh = tone(neutral, dark ? 17 : 92);
    s.surfaceContainerHighest = tone(neutral, dark ? 22 : 90);
    s.onSurface = tone(neutral, dark ? 90 : 10);
    s.onSurfaceVariant = tone(neutralVariant, dark ? 80 : 30);
    s.outline = tone(neutralVariant, dark ? 60 : 50);
    s.outlineVariant = tone(neutralVariant, dark ? 30 : 80);
    s.shadow = tone(neutral, 0);
    s.scrim = tone(neutral, 0);
    s.inverseSurface = tone(neutral, dark ? 90 : 20);
    s.onInverseSurface = tone(neutral, dark ? 20 : 95);
    // Takes the primary tone of the opposite theme, as inverseSurface has the opposite lightness
    // too.
    s.inversePrimary = tone(primary, dark ? 40 : 80);
    s.surfaceTint = tone(primary, dark ? 80 : 40);
    return s;
}
