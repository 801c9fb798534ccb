/*
 * Supplies the fixed brand colour pairs, each built once and shared, and turns such a list into a
 * vertical gradient for painting.
 */
#include "ui_kit/layout/brand_gradients.h"

#include "ui_kit/layout/app_colors.h"

QColor mixColor(const QColor& a, const QColor& b, double t) { return lerpColor(a, b, t); }

const QList<QColor>& StaticVantoTheme::gredDef() {
    static const QList<QColor> colors{QColor::fromRgba(0xFF2A82D5), QColor::fromRgba(0xFF0D0134)};
    return colors;
}

const QList<QColor>& StaticVantoTheme::gredLight() {
    // The mix runs per channel: red goes from 42 to 42 + 213 * 0.87, rounded to 227, leaving a
    // pale blue.
    static const QList<QColor> colors{mixColor(QColor::fromRgba(0xFF2A82D5), QColor::fromRgba(0xFFFFFFFF), 0.87),
                                      QColor::fromRgba(0xFFFFFFFF)};
    return colors;
}

const QList<QColor>& StaticVantoTheme::gredScaffoldDark() {
    static const QList<QColor> colors{QColor::fromRgba(0xFF031120), QColor::fromRgba(0xFF0F1822)};
    return colors;
}

QLinearGradient StaticVantoTheme::vertical(const QList<QColor>& colors, const QRectF& rect) {
    QLinearGradient gradient(rect.center().x(), rect.top(), rect.center().x(), rect.bottom());
    const int n = static_cast<int>(colors.size());
    // Spreads the stops evenly: two colours land at 0 and 1, three at 0, 0.5 and 1. A single
    // colour is set at 0, avoiding a division by zero.
    for (int i = 0; i < n; ++i) gradient.setColorAt(n == 1 ? 0.0 : double(i) / (n - 1), colors[i]);
    return gradient;
}
