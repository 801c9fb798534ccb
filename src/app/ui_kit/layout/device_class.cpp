/*
 * Sorts a window width into device tiers by ascending upper bounds, each exclusive, so 599.5 is
 * mobile and 600 is already tablet.
 */
#include "ui_kit/layout/device_class.h"

#include <cmath>

#include "ui_kit/layout/window_size.h"

QString deviceClassName(DeviceClass deviceClass) {
    // With no default case, a compiler can warn when a new tier lacks a name; a value outside the
    // enum yields a null string.
    switch (deviceClass) {
    case DeviceClass::handheld: return QStringLiteral("handheld");
    case DeviceClass::mobile: return QStringLiteral("mobile");
    case DeviceClass::tablet: return QStringLiteral("tablet");
    case DeviceClass::desktop: return QStringLiteral("desktop");
    case DeviceClass::largeDesktop: return QStringLiteral("largeDesktop");
    }
    return {};
}

DeviceClass deviceClassOf(double width) {
    // Comparisons with NaN are false, so this states outright what the fall-through would give.
    if (std::isnan(width)) return DeviceClass::largeDesktop;
    if (width < 600) return DeviceClass::mobile;
    if (width < 1024) return DeviceClass::tablet;
    if (width < 1600) return DeviceClass::desktop;
    return DeviceClass::largeDesktop;
}

DeviceClass deviceClassWith(const QWidget* widget) { return deviceClassOf(windowWidthOf(widget)); }

bool isCompactSize(DeviceClass deviceClass) {
    return deviceClass == DeviceClass::handheld || deviceClass == DeviceClass::mobile;
}
