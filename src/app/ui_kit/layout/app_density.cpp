/*
 * Computes paddings and tap sizes from device class, input kind and density preference. of()
 * multiplies a base per device by a factor per preference, and lerp() blends two finished results,
 * so a transition needs neither input again.
 */
#include "ui_kit/layout/app_density.h"

double AppDensity::factor(DensityPreference preference) {
    switch (preference) {
    case DensityPreference::compact: return 0.8;
    case DensityPreference::comfortable: return 1.4;
    case DensityPreference::spacious: return 1.7;
    }
    // Reached only by a value outside the enumerators; it is treated as comfortable.
    return 1.4;
}

double AppDensity::base(DeviceClass deviceClass) {
    switch (deviceClass) {
    case DeviceClass::handheld: return 12;
    case DeviceClass::mobile: return 14;
    case DeviceClass::tablet: return 16;
    case DeviceClass::desktop: return 20;
    case DeviceClass::largeDesktop: return 24;
    }
    return 20;
}

AppDensity AppDensity::of(DeviceClass deviceClass, InputKind inputKind, DensityPreference preference) {
    const double f = factor(preference);
    // Tablet at comfortable gives 16 * 1.4 = 22.4 for the card, 26.4 for the section, and 25.2 by
    // 22.4 for the button.
    const double b = base(deviceClass) * f;
    // Only mobile takes the smaller button and input figures; handheld shares those of the larger
    // classes.
    const bool mobile = deviceClass == DeviceClass::mobile;
    const double buttonH = (mobile ? 12 : 18) * f;
    const double buttonV = (mobile ? 12 : 16) * f;
    const double inputV = (mobile ? 16 : 18) * f;
    AppDensity d;
    d.cardPadding = QMarginsF(b, b, b, b);
    d.listTileContentPadding = QMarginsF(b, 0, b, 0);
    // The 4 is added after scaling, so it stays 4 at every density.
    d.sectionPadding = QMarginsF(b + 4, b + 4, b + 4, b + 4);
    d.buttonPadding = QMarginsF(buttonH, buttonV, buttonH, buttonV);
    // The sides stay at 16 whatever the density; only top and bottom scale.
    d.inputContentPadding = QMarginsF(16, inputV, 16, inputV);
    // The leading :: is needed because the member of the same name hides the free function here.
    d.minTapTarget = ::minTapTarget(inputKind);
    d.tapSpacing = 8;
    return d;
}

QMarginsF lerpMargins(const QMarginsF& a, const QMarginsF& b, double t) {
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    return QMarginsF(mix(a.left(), b.left()), mix(a.top(), b.top()), mix(a.right(), b.right()),
                     mix(a.bottom(), b.bottom()));
}

AppDensity AppDensity::lerp(const AppDensity* other, double t) const {
    // With no other set there is nothing to blend towards, so t is ignored.
    if (!other) return *this;
    AppDensity d;
    d.cardPadding = lerpMargins(cardPadding, other->cardPadding, t);
    d.listTileContentPadding = lerpMargins(listTileContentPadding, other->listTileContentPadding, t);
    d.sectionPadding = lerpMargins(sectionPadding, other->sectionPadding, t);
    d.buttonPadding = lerpMargins(buttonPadding, other->buttonPadding, t);
    d.inputContentPadding = lerpMargins(inputContentPadding, other->inputContentPadding, t);
    d.minTapTarget = minTapTarget + (other->minTapTarget - minTapTarget) * t;
    d.tapSpacing = tapSpacing + (other->tapSpacing - tapSpacing) * t;
    return d;
}
