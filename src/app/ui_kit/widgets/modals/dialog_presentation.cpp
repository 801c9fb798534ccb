/*
 * Computes a dialog's resting rectangle and its opacity and scale at progress t; colours, timing
 * and dismissal are set once in the constructor.
 */
#include "ui_kit/widgets/modals/dialog_presentation.h"

#include <QEasingCurve>
#include <algorithm>

DialogPresentation::DialogPresentation(double maxWidth, bool dismissible, std::optional<QColor> barrier)
    : maxWidth_(maxWidth) {
    enterDuration = std::chrono::milliseconds(150);
    exitDuration = std::chrono::milliseconds(150);
    radius = 28;
    barrierDismissible = dismissible;
    barrierColor = barrier.value_or(QColor(0, 0, 0, 138));
}

QRect DialogPresentation::panelRect(QSize available, Qt::LayoutDirection, const HeightFor& heightFor) const {
    // The 48 is 24 for each side: a width of 400 leaves at most 352. Below 48 the result is held
    // at 0, never negative.
    const int w = std::max(0, int(std::min<double>(maxWidth_, available.width() - 48)));
    const int maxH = std::max(0, available.height() - 48);
    const int h = std::clamp(heightFor ? heightFor(w) : maxH, 0, maxH);
    return QRect((available.width() - w) / 2, (available.height() - h) / 2, w, h);
}

ModalFrame DialogPresentation::frame(double t, bool closing, const QRect&, Qt::LayoutDirection) const {
    ModalFrame f;
    f.opacity = QEasingCurve(closing ? QEasingCurve::InQuad : QEasingCurve::OutQuad).valueForProgress(t);
    // Scale uses one curve both ways, going between 0.95 and 1.
    f.scale = 0.95 + 0.05 * QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    return f;
}
