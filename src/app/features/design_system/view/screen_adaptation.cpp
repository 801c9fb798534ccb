#include "features/design_system/view/screen_adaptation.h"

#include <QString>
#include <QWidget>
#include <algorithm>

#include "app_setup/app/material_context.h"
#include "features/point_of_sale/data/services/device_type_detector.h"

ScreenAdaptation ScreenAdaptation::of(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    const bool tablet = DeviceTypeDetector::isTablet();
    return ScreenAdaptation{window ? window->size() : MaterialContext::designSize(tablet), tablet};
}

QSize ScreenAdaptation::designSize() const { return MaterialContext::designSize(tablet); }

QString ScreenAdaptation::baselineName() const {
    const QSize d = designSize();
    return QStringLiteral("%1 baseline (%2×%3)").arg(tablet ? QStringLiteral("tablet") : QStringLiteral("desktop")).arg(d.width()).arg(d.height());
}

double ScreenAdaptation::r(double units) const {
    const QSize d = designSize();
    const double factor = std::min(double(window.width()) / d.width(), double(window.height()) / d.height());
    return units * factor;
}
