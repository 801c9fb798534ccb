/*
 * Builds a soft shadow from concentric translucent rounded boxes; extent() gives the margins that
 * paint() stays within.
 */
#include "ui_kit/widgets/painters/box_shadow.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

void BoxShadow::paint(QPainter& painter, const QRectF& box, double radius) const {
    if (!color.isValid() || color.alpha() == 0) return;
    painter.save();
    painter.setPen(Qt::NoPen);
    // Stacked rings, each a little larger and as faint: the alpha falls off evenly over the blur.
    const int rings = std::max(1, int(std::ceil(blur / 2)));
    QColor ring = color;
    ring.setAlphaF(color.alphaF() / float(rings));
    painter.setBrush(ring);
    const QRectF moved = box.translated(offset);
    for (int i = rings; i >= 1; --i) {
        // Half steps keep the largest ring inside the blur: a blur of 8 gives four rings, grown by
        // 7, 5, 3 and 1.
        const double grow = blur * (i - 0.5) / rings;
        painter.drawRoundedRect(moved.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}

QMarginsF BoxShadow::extent() const {
    // A blur of 10 moved down by 4 reaches 6 above and 14 below; a side the offset outruns gets 0.
    return QMarginsF(std::max(0.0, blur - offset.x()), std::max(0.0, blur - offset.y()), std::max(0.0, blur + offset.x()),
                     std::max(0.0, blur + offset.y()));
}
