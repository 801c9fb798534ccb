/*
 * Turns a device tier or a window width into page margins, with equal sides and the caller's
 * vertical value.
 */
#include "ui_kit/layout/horizontal_spacing.h"

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/layout/window_size.h"

QMarginsF HorizontalSpacing::forDevice(DeviceClass deviceClass, double vertical) {
    // Unset tiers rely on valueFor: handheld finds nothing lower and goes up to 20, largeDesktop
    // drops to 35.
    const double side = valueFor(deviceClass, PerDeviceClass<double>{.mobile = 20, .tablet = 29, .desktop = 35});
    return AppSpacing::symmetric(side, vertical);
}

QMarginsF HorizontalPadding::forWidth(double width, double vertical) {
    const WindowSize size = windowSizeOf(width);
    const double side = size == WindowSize::compact ? 20 : size == WindowSize::medium ? 29 : 35;
    return AppSpacing::symmetric(side, vertical);
}

QMarginsF HorizontalPadding::getHorizontalPadding(double vertical) const {
    return forWidth(windowWidthOf(widget_), vertical);
}
