/*
 * Finds the design size and window for a widget, and scales design lengths from one to the other.
 */
#include "features/design_system/view/screen_adaptation.h"

#include <QString>
#include <QWidget>

#include "core/state/scope.h"
#include "ui_kit/layout/screen_scale.h"

ScreenAdaptation ScreenAdaptation::of(const QWidget* widget) {
    // The root's choice (from the start-up detection) where the widget stands under it, else the desktop's.
    const ScreenDesign* chosen = widget ? Scope::maybeOf<ScreenDesign>(widget) : nullptr;
    const bool tablet = chosen && chosen->size == ScreenDesign::kTablet;
    const QWidget* window = widget ? widget->window() : nullptr;
    // An unparented widget is its own window, so the design size stands in only for a null widget.
    // Window and design are then equal, and lengths keep their size.
    return ScreenAdaptation{window ? window->size() : ScreenDesign::forTablet(tablet).size, tablet};
}

QSize ScreenAdaptation::designSize() const { return ScreenDesign::forTablet(tablet).size; }

QString ScreenAdaptation::baselineName() const {
    const QSize d = designSize();
    return QStringLiteral("%1 baseline (%2×%3)").arg(tablet ? QStringLiteral("tablet") : QStringLiteral("desktop")).arg(d.width()).arg(d.height());
}

double ScreenAdaptation::r(double units) const { return ScreenScale{QSizeF(designSize()), QSizeF(window)}.r(units); }
