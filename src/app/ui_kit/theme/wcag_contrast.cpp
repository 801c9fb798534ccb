/*
 * Measures the contrast of two colours and moves an ink's lightness in small steps until it reads
 * well enough on its ground.
 */
#include "ui_kit/theme/wcag_contrast.h"

#include <algorithm>
#include <cmath>

#include "ui_kit/theme/color_blend.h"

double WcagContrast::relativeLuminance(const QColor& color) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double WcagContrast::ratio(const QColor& foreground, const QColor& background) {
    const double a = relativeLuminance(foreground);
    const double b = relativeLuminance(background);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor WcagContrast::readableOn(const QColor& ink, const QColor& ground, double minimum) {
    const QColor opaque = blendOver(ink, ground);
    // The blended colour is measured, but the ink goes back unchanged, with its own alpha.
    if (ratio(opaque, ground) >= minimum) return ink;
    const bool darker = ratio(Qt::black, ground) >= ratio(Qt::white, ground);
    float h = 0, s = 0, l = 0;
    opaque.getHslF(&h, &s, &l);
    QColor best = darker ? QColor(Qt::black) : QColor(Qt::white);
    // Grey of lightness 0.60 on white with a minimum of 4.5 fails down to 0.48 and passes at 0.46,
    // the seventh step. If none passes, black or white remains.
    for (float step = 0.02f; step <= 1.0f; step += 0.02f) {
        const QColor candidate = QColor::fromHslF(h, s, std::clamp(darker ? l - step : l + step, 0.0f, 1.0f));
        if (ratio(candidate, ground) >= minimum) {
            best = candidate;
            break;
        }
    }
    return best;
}
