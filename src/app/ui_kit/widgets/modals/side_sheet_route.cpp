/*
 * Places and animates a panel at the start or end edge. The constructor hands the options on to
 * the inherited timing, barrier and radius fields, panelRect works out where the panel rests, and
 * frame shifts and fades it from there.
 */
#include "ui_kit/widgets/modals/side_sheet_route.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

SideSheetRoute::SideSheetRoute(Options options) : options_(std::move(options)) {
    enterDuration = std::chrono::milliseconds(300);
    exitDuration = std::chrono::milliseconds(200);
    barrierColor = options_.barrierColor.value_or(QColor(0, 0, 0, 138));
    barrierDismissible = options_.barrierDismissible;
    radius = options_.borderRadius > 0 ? options_.borderRadius : 0;
    semanticLabel = options_.semanticLabel;
}

QString SideSheetRoute::barrierLabel() const {
    return options_.semanticLabel.isEmpty() ? QStringLiteral("Dismiss") : options_.semanticLabel;
}

QRect SideSheetRoute::panelRect(QSize available, Qt::LayoutDirection direction, const HeightFor&) const {
    const double m = std::max(0.0, options_.margin);
    const double w = std::clamp(available.width() * options_.widthFraction, 0.0, std::max(0.0, options_.maxWidth));
    const double h = std::clamp(available.height() * options_.heightFraction.value_or(1.0), 0.0, double(available.height()));
    // Inside the margin on all four sides, without overflowing the area.
    const double pw = std::max(0.0, std::min(w, available.width() - 2 * m));
    // With 1000 available, the default options and a margin of 16, the width is min(400, 968) =
    // 400 and an end panel starts at x = 584 in left-to-right.
    const double ph = std::max(0.0, std::min(h, available.height() - 2 * m));
    // Comparing the two tests covers all four cases: an end panel in right-to-left is false ==
    // false, hence left.
    const bool left = (options_.side == SideSheetSide::start) == (direction == Qt::LeftToRight);
    const double x = left ? m : available.width() - m - pw;
    const double y = (available.height() - ph) / 2;
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(pw)), int(std::lround(ph)));
}

ModalFrame SideSheetRoute::frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection direction) const {
    const QEasingCurve slide(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    // The sign must agree with the edge panelRect picks, or the panel would slide in across the
    // window.
    double sign = options_.side == SideSheetSide::start ? -1 : 1;
    if (direction == Qt::RightToLeft) sign = -sign;
    ModalFrame f;
    f.offset = QPointF(sign * panel.width() * (1 - slide.valueForProgress(t)), 0);
    // Full opacity is reached at t = 0.6; min holds the progress at 1 after that.
    f.opacity = QEasingCurve(QEasingCurve::OutQuad).valueForProgress(std::min(1.0, t / 0.6));
    return f;
}
