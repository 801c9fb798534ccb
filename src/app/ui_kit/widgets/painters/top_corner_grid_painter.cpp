/*
 * Draws a rotated grid around the top-left corner, or the top-right when mirrored, with a radial
 * gradient as the pen's brush so lines fade with distance.
 */
#include "ui_kit/widgets/painters/top_corner_grid_painter.h"

#include <QPainter>
#include <cmath>

#include "ui_kit/theme/color_blend.h"

void TopCornerGridPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    // w + h is at least the diagonal, so the lines still cover the canvas once rotated.
    const double d = w + h;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (mirrored) painter.translate(w, 0);
    // 0.2618 radians is 15 degrees.
    painter.rotate((mirrored ? 0.2618 : -0.2618) * 180.0 / M_PI);
    QRadialGradient gradient(QPointF(0, 0), d / 2);
    gradient.setColorAt(0, withAlpha(color, 0.14));
    gradient.setColorAt(1, withAlpha(color, 0));
    painter.setPen(QPen(QBrush(gradient), 1));
    for (double x = -d; x <= d; x += 48) painter.drawLine(QPointF(x, -d), QPointF(x, d));
    for (double y = -d; y <= d; y += 66) painter.drawLine(QPointF(-d, y), QPointF(d, y));
    painter.restore();
}
