#pragma once

#include <QColor>
#include <array>

// The semantic colours of the theme, a light and a dark set.
struct AppColors {
    QColor success, onSuccess, successContainer, onSuccessContainer;
    QColor warning, onWarning, warningContainer, onWarningContainer;
    QColor info, onInfo, infoContainer, onInfoContainer;
    QColor separator, subtleSeparator, scrim;
    std::array<QColor, 8> chartPalette;

    static const AppColors& light();
    static const AppColors& dark();

    // Channel by channel at t; without another set, this one unchanged.
    AppColors lerp(const AppColors* other, double t) const;

    bool operator==(const AppColors&) const = default;
};

// Channel-wise interpolation of two colours (alpha included).
QColor lerpColor(const QColor& a, const QColor& b, double t);
