/*
 * Holds the light and dark colour sets and blends between them. Each set is built on first use and
 * then shared by reference, while lerp() returns a new set made field by field with lerpColor().
 */
#include "ui_kit/layout/app_colors.h"

#include <cmath>

namespace {
// fromRgba() keeps the alpha byte, which the QColor constructor taking a QRgb ignores; the
// translucent scrims depend on it.
QColor argb(quint32 value) { return QColor::fromRgba(value); }
}  // namespace

const AppColors& AppColors::light() {
    // The values are matched to the members by position, so reordering the fields in the header
    // means reordering both sets here.
    static const AppColors colors{
        argb(0xFF15803D), argb(0xFFFFFFFF), argb(0xFFDFF5E4), argb(0xFF0E3E17),
        argb(0xFF92400E), argb(0xFFFFFFFF), argb(0xFFFFF3D6), argb(0xFF3E2A00),
        argb(0xFF1A5FB4), argb(0xFFFFFFFF), argb(0xFFDCEBFF), argb(0xFF0B1E3B),
        argb(0xFFE1E3E6), argb(0xFFF0F1F3), argb(0x99000000),
        {argb(0xFF2900FF), argb(0xFF1E8E3E), argb(0xFFB36800), argb(0xFF803AF6), argb(0xFF1A5FB4),
         argb(0xFFCC3366), argb(0xFF0E7C86), argb(0xFF803300)},
    };
    return colors;
}

const AppColors& AppColors::dark() {
    static const AppColors colors{
        argb(0xFF5FD97F), argb(0xFF002110), argb(0xFF0F5B25), argb(0xFFDFF5E4),
        argb(0xFFFFCF6D), argb(0xFF3E2A00), argb(0xFF6B4400), argb(0xFFFFF3D6),
        argb(0xFF8FBEFF), argb(0xFF002B66), argb(0xFF1A4287), argb(0xFFDCEBFF),
        argb(0xFF3A3C3F), argb(0xFF26282B), argb(0xCC000000),
        {argb(0xFF8FBEFF), argb(0xFF5FD97F), argb(0xFFFFCF6D), argb(0xFFBFA0FF), argb(0xFF4ABEC9),
         argb(0xFFFF7D9C), argb(0xFF5FD9D9), argb(0xFFFFB57A)},
    };
    return colors;
}

QColor lerpColor(const QColor& a, const QColor& b, double t) {
    // Rounds to the nearest step: from 21 to 95 at 0.5 gives 58. With t outside 0 to 1 a channel
    // can leave 0 to 255, and QColor is then invalid.
    auto mix = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()),
                  mix(a.alpha(), b.alpha()));
}

AppColors AppColors::lerp(const AppColors* other, double t) const {
    if (!other) return *this;
    AppColors c;
    // A new single colour must be added to this table too, or the blended set keeps it as a
    // default, invalid QColor.
    static constexpr QColor AppColors::*kFields[] = {
        &AppColors::success, &AppColors::onSuccess, &AppColors::successContainer, &AppColors::onSuccessContainer,
        &AppColors::warning, &AppColors::onWarning, &AppColors::warningContainer, &AppColors::onWarningContainer,
        &AppColors::info, &AppColors::onInfo, &AppColors::infoContainer, &AppColors::onInfoContainer,
        &AppColors::separator, &AppColors::subtleSeparator, &AppColors::scrim,
    };
    for (QColor AppColors::*field : kFields) c.*field = lerpColor(this->*field, other->*field, t);
    // The palette is an array, which the member pointers above cannot cover, so it is blended
    // index by index.
    for (std::size_t i = 0; i < chartPalette.size(); ++i)
        c.chartPalette[i] = lerpColor(chartPalette[i], other->chartPalette[i], t);
    return c;
}
