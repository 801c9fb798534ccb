/*
 * Divides the window's size by the design size found on the widget's scope, giving the factors
 * that lengths and fonts are scaled by.
 */
#include "ui_kit/layout/screen_scale.h"

#include <QWidget>
#include <algorithm>

#include "core/state/scope.h"

ScreenScale ScreenScale::of(const QWidget* widget) {
    const ScreenDesign* chosen = widget ? Scope::maybeOf<ScreenDesign>(widget) : nullptr;
    ScreenScale scale;
    scale.design = QSizeF(chosen ? chosen->size : ScreenDesign::kDesktop);
    const QWidget* window = widget ? widget->window() : nullptr;
    // A window with no area yet is replaced by the design size, which makes both factors 1.
    if (window && !window->size().isEmpty()) scale.window = QSizeF(window->size());
    else scale.window = scale.design;
    return scale;
}

double ScreenScale::scaleWidth() const { return design.width() > 0 ? window.width() / design.width() : 1.0; }

double ScreenScale::scaleHeight() const { return design.height() > 0 ? window.height() / design.height() : 1.0; }

// Half the design width at full height gives 0.5, so the length fits both ways.
double ScreenScale::r(double length) const { return length * std::min(scaleWidth(), scaleHeight()); }
