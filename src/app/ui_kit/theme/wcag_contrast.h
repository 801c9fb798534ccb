#pragma once

#include <QColor>

// WCAG 2 contrast of two colours: (lighter luminance + 0.05) / (darker luminance + 0.05).
struct WcagContrast {
    static double relativeLuminance(const QColor& color);
    static double ratio(const QColor& foreground, const QColor& background);
    // The ink at least `minimum` to 1 against the ground: the same hue, darker on a light ground
    // and lighter on a dark one, as little as needed (the ink itself when it already is).
    static QColor readableOn(const QColor& ink, const QColor& ground, double minimum);
};
