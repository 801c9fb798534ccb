/*
 * Picks the allowed text scale range from the window's band and derives the platform's own factor
 * from the screen's dpi.
 */
#include "ui_kit/layout/text_scale.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "ui_kit/layout/window_size.h"

TextScale TextScale::forWidth(double width) {
    switch (windowSizeOf(width)) {
    case WindowSize::compact: return {1.0, 1.4};
    case WindowSize::medium: return {1.0, 1.3};
    default: return {1.0, 1.2};
    }
}

TextScale TextScale::of(const QWidget* widget) { return forWidth(windowWidthOf(widget)); }

// Needs minScale <= maxScale; 1.5 in a medium window comes back as 1.3.
double TextScale::clamp(double factor) const { return std::clamp(factor, minScale, maxScale); }

double TextScale::platformFactor() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return dpi > 0 ? dpi / 96.0 : 1.0;
}
