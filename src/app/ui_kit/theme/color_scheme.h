#pragma once

#include <QColor>

// The few colours a scheme is made from. Each of primary, secondary, tertiary and error gives
// one tonal palette; the neutral palettes take the primary hue at a low chroma.
struct SchemeColors {
    QColor primary;
    QColor secondary;
    QColor tertiary;
    QColor primaryContainer;
    QColor secondaryContainer;
    QColor error;

    static SchemeColors builtInLight();
    static SchemeColors builtInDark();
    // A tenant's primary and secondary colours over the built-in rest.
    static SchemeColors fromBrand(const QColor& primary, const QColor& secondary, bool dark);

    bool operator==(const SchemeColors&) const = default;
};

// Every colour role of a theme.
struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor primaryFixed, primaryFixedDim, onPrimaryFixed, onPrimaryFixedVariant;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor secondaryFixed, secondaryFixedDim, onSecondaryFixed, onSecondaryFixedVariant;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor tertiaryFixed, tertiaryFixedDim, onTertiaryFixed, onTertiaryFixedVariant;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, surfaceDim, surfaceBright;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor onSurface, onSurfaceVariant, outline, outlineVariant;
    QColor shadow, scrim, inverseSurface, onInverseSurface, inversePrimary, surfaceTint;

    // The roles from the tonal palettes of the scheme colours.
    static ColorScheme fromSchemeColors(const SchemeColors& colors, bool dark);

    bool operator==(const ColorScheme&) const = default;
};
