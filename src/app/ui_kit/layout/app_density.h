#pragma once

#include <QMarginsF>

#include "ui_kit/theme/app_theme.h"
#include "ui_kit/layout/device_class.h"
#include "ui_kit/layout/input_kind.h"

// Paddings and tap sizes of the theme, from the device class, the input kind and the user's
// density preference. Start and end are the left and right of a left-to-right layout; Qt
// mirrors them for Arabic.
struct AppDensity {
    QMarginsF cardPadding;
    QMarginsF listTileContentPadding;
    QMarginsF sectionPadding;  // the card padding plus 4 on every side
    QMarginsF buttonPadding;
    QMarginsF inputContentPadding;
    double minTapTarget = 32;
    double tapSpacing = 8;

    static AppDensity of(DeviceClass deviceClass, InputKind inputKind,
                         DensityPreference preference = DensityPreference::comfortable);
    // compact 0.8, comfortable 1.4, spacious 1.7.
    static double factor(DensityPreference preference);
    // handheld 12, mobile 14, tablet 16, desktop 20, largeDesktop 24.
    static double base(DeviceClass deviceClass);

    // Every padding side and both numbers linearly at t (0 gives this, 1 gives other).
    AppDensity lerp(const AppDensity* other, double t) const;

    bool operator==(const AppDensity&) const = default;
};

QMarginsF lerpMargins(const QMarginsF& a, const QMarginsF& b, double t);
