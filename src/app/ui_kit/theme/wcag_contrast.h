#pragma once

#include <QColor>

// WCAG 2 contrast of two colours: (lighter luminance + 0.05) / (darker luminance + 0.05).
struct WcagContrast {
    static double relativeLuminance(const QColor& color);
    static double ratio(const QColor& foreground, const QColor& background);
};
