/*
 * Replaces a colour's opacity, or flattens a translucent colour onto a base.
 */
#include "ui_kit/theme/color_blend.h"

#include <algorithm>

QColor withAlpha(QColor c, double a) {
    // An opacity of 1.5 is clamped to 1.
    c.setAlphaF(static_cast<float>(std::clamp(a, 0.0, 1.0)));
    return c;
}

QColor blendOver(const QColor& c, const QColor& base) {
    // Half-transparent black over white gives 0 * 0.5 + 1 * 0.5 = 0.5 per channel; the base's own
    // alpha is not read.
    const double a = c.alphaF();
    auto mix = [a](double top, double bottom) { return top * a + bottom * (1 - a); };
    return QColor::fromRgbF(static_cast<float>(mix(c.redF(), base.redF())),
                            static_cast<float>(mix(c.greenF(), base.greenF())),
                            static_cast<float>(mix(c.blueF(), base.blueF())), 1.0f);
}
