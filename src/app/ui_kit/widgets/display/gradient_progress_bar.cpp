/*
 * Paints the bar as two rounded pieces whose rectangles come from the percentage and the layout
 * direction on each paint, so a resize needs no stored geometry.
 */
#include "ui_kit/widgets/display/gradient_progress_bar.h"

#include <QPainter>
#include <QPainterPath>

#include "ui_kit/layout/app_radius.h"

GradientProgressBar::GradientProgressBar(int percent, QList<QColor> gradient, QColor trackColor, QWidget* parent)
    : QWidget(parent), percent_(std::clamp(percent, 0, 100)), gradient_(std::move(gradient)), track_(trackColor) {
    setObjectName(QStringLiteral("gradientProgressBar"));
    setFixedHeight(5);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// At width 200 and 30 percent the fill is 60 wide, from x 0, or from x 140 in right-to-left;
// trackRect covers the other 140.
QRectF GradientProgressBar::filledRect() const {
    const double w = width() * percent_ / 100.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? width() - w : 0, 0, w, height());
}

QRectF GradientProgressBar::trackRect() const {
    const double w = width() * (100 - percent_) / 100.0;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    return QRectF(rtl ? 0 : width() - w, 0, w, height());
}

void GradientProgressBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const double r = 4;
    // Start corners: left in left-to-right, right in right-to-left.
    const AppRadius::Corners startCorners = rtl ? AppRadius::Corners{0, r, r, 0} : AppRadius::Corners{r, 0, 0, r};
    const AppRadius::Corners endCorners = rtl ? AppRadius::Corners{r, 0, 0, r} : AppRadius::Corners{0, r, r, 0};
    const QRectF filled = filledRect();
    if (filled.width() > 0) {
        // Runs from the start edge to the inner one, so the first colour stays at the start in
        // both directions.
        QLinearGradient g(rtl ? filled.topRight() : filled.topLeft(), rtl ? filled.topLeft() : filled.topRight());
        // Spreads the colours evenly: three stand at 0, 0.5 and 1. A single colour is placed at 0,
        // which avoids dividing by zero.
        for (int i = 0; i < gradient_.size(); ++i)
            g.setColorAt(gradient_.size() == 1 ? 0 : double(i) / (gradient_.size() - 1), gradient_[i]);
        // At 100 no track follows, so the fill rounds its end corners too.
        p.fillPath(AppRadius::shape(filled, percent_ == 100 ? AppRadius::all(r) : startCorners), g);
    }
    const QRectF track = trackRect();
    if (track.width() > 0) p.fillPath(AppRadius::shape(track, percent_ == 0 ? AppRadius::all(r) : endCorners), track_);
}
