/*
 * Strokes a line along the middle of the canvas on the chosen axis. segments() works out the
 * pieces without a painter, and paint() maps each one to horizontal or vertical.
 */
#include "ui_kit/widgets/painters/step_line_painter.h"

#include <QPainter>
#include <cmath>

std::vector<std::pair<double, double>> StepLinePainter::segments(double length, bool dashed) {
    std::vector<std::pair<double, double>> result;
    // An empty list makes paint() draw nothing.
    if (length <= 0) return result;
    if (!dashed) return {{0, length}};
    // Length 18 gives 0-4, 8-12 and 16-18.
    for (double s = 0; s < length; s += 8) result.emplace_back(s, std::min(s + 4, length));
    return result;
}

void StepLinePainter::paint(QPainter& painter, QSizeF size) const {
    const bool horizontal = axis == Qt::Horizontal;
    const double length = horizontal ? size.width() : size.height();
    const double middle = horizontal ? size.height() / 2 : size.width() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2);
    // Round caps add 1 at both ends, so a full dash looks 6 long with gaps of 2.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    for (const auto& [from, to] : segments(length, dashed)) {
        if (horizontal) painter.drawLine(QPointF(from, middle), QPointF(to, middle));
        else painter.drawLine(QPointF(middle, from), QPointF(middle, to));
    }
    painter.restore();
}
