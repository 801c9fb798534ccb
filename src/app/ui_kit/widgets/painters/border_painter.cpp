/*
 * Strokes one white rounded outline, clipped to four 50-unit corner squares so that only its
 * corners show.
 */
#include "ui_kit/widgets/painters/border_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

void BorderPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRect(0, 0, 50, 50);
    clip.addRect(w - 50, 0, 50, 50);
    clip.addRect(0, h - 50, 50, 50);
    clip.addRect(w - 50, h - 50, 50, 50);
    // Under the default odd-even rule, squares that overlap in a box narrower or lower than 100
    // would cancel out.
    clip.setFillRule(Qt::WindingFill);
    painter.setClipPath(clip);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 20, 20);
    painter.restore();
}
