/*
 * Places and moves the bottom sheet. The constructor copies the options into the base class's
 * fields, panelRect() gives the resting place, and frame() gives the offset from it for progress
 * t.
 */
#include "ui_kit/widgets/modals/bottom_sheet_presentation.h"

#include <QEasingCurve>
#include <algorithm>
#include <cmath>

BottomSheetPresentation::BottomSheetPresentation(Options options) : options_(options) {
    enterDuration = options_.enter;
    exitDuration = options_.exit;
    radius = options_.radius;
    topCornersOnly = true;
    barrierDismissible = options_.isDismissible;
    dragToDismiss = options_.enableDrag;
    barrierColor = options_.barrierColor.value_or(QColor(0, 0, 0, 138));
    background = options_.background;
}

QRect BottomSheetPresentation::panelRect(QSize available, Qt::LayoutDirection, const HeightFor& heightFor) const {
    const int w = int(std::min<double>(available.width(), options_.maxWidth));
    const int maxH = int(available.height() * options_.maxHeightFraction);
    // In a height of 800 at 0.9 the limit is 720: content of 300 gives a panel 300 high at y 500.
    // Without a height function the sheet takes the whole limit.
    const int h = std::clamp(heightFor ? heightFor(w) : maxH, 0, std::max(0, maxH));
    return QRect((available.width() - w) / 2, available.height() - h, w, h);
}

ModalFrame BottomSheetPresentation::frame(double t, bool closing, const QRect& panel, Qt::LayoutDirection) const {
    const QEasingCurve curve(closing ? QEasingCurve::InCubic : QEasingCurve::OutCubic);
    ModalFrame f;
    // At t 0 the panel is shifted down by its full height, just out of view.
    f.offset = QPointF(0, panel.height() * (1 - curve.valueForProgress(t)));
    return f;
}
