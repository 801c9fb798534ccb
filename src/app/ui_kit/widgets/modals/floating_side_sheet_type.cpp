/*
 * Places a panel by an anchor measured from the area's right and bottom edges, then fades and
 * scales it around a chosen point. Width is always the given one; height may grow with the
 * content.
 */
#include "ui_kit/widgets/modals/floating_side_sheet_type.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

FloatingSideSheetType::FloatingSideSheetType(QPointF anchor, double width, double height, QPointF scaleAlignment)
    : anchor_(anchor), width_(width), height_(height), scaleAlignment_(scaleAlignment) {
    enterDuration = std::chrono::milliseconds(300);
    exitDuration = std::chrono::milliseconds(250);
    radius = 20;
    dragToDismiss = true;
}

QRect FloatingSideSheetType::panelRect(QSize available, Qt::LayoutDirection, const HeightFor& heightFor) const {
    const int top = int(std::lround(available.height() - anchor_.y()));
    const int width = int(std::lround(width_));
    int height = int(std::lround(height_));
    // With height 300, available height 800 and anchor y 500, top is 300. Content of 600 is cut to
    // 488, so the panel ends at 788. The outer max keeps it from going below the given height.
    if (growsToContent && heightFor) height = std::max(height, std::min(heightFor(width), available.height() - top - 12));
    return QRect(int(std::lround(available.width() - anchor_.x())), top, width, height);
}

ModalFrame FloatingSideSheetType::frame(double t, bool closing, const QRect&, Qt::LayoutDirection) const {
    ModalFrame f;
    f.opacity = QEasingCurve(closing ? QEasingCurve::InQuad : QEasingCurve::OutQuad).valueForProgress(t);
    f.scale = 0.92 + 0.08 * QEasingCurve(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic).valueForProgress(t);
    f.scaleOrigin = scaleAlignment_;
    return f;
}
