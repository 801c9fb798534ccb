#include "features/design_system/view/screen_adaptation.h"

#include <QString>
#include <QWidget>
#include <algorithm>

bool ScreenAdaptation::isTabletSize(QSize logical) {
    const int shorter = std::min(logical.width(), logical.height());
    return shorter >= 600 && shorter < 1024;
}

ScreenAdaptation ScreenAdaptation::of(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    const QSize size = window ? window->size() : QSize(kDesktopDesign);
    return ScreenAdaptation{size, isTabletSize(size)};
}

QString ScreenAdaptation::baselineName() const {
    const QSize d = designSize();
    return QStringLiteral("%1 baseline (%2×%3)").arg(tablet ? QStringLiteral("tablet") : QStringLiteral("desktop")).arg(d.width()).arg(d.height());
}

double ScreenAdaptation::r(double units) const {
    const QSize d = designSize();
    const double factor = std::min(double(window.width()) / d.width(), double(window.height()) / d.height());
    return units * factor;
}
