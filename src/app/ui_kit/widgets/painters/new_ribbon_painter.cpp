/*
 * Layers a translucent body, a darker fold and a dashed outline, all under one optional mirror
 * transform, so corners and fold change sides together.
 */
#include "ui_kit/widgets/painters/new_ribbon_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui_kit/layout/app_radius.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/painters/painter_mirror.h"

void NewRibbonPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    mirrorPainter(painter, size, mirrored);
    const QPainterPath body = AppRadius::shape(QRectF(0, 0, w, h), AppRadius::Corners{0, 8, 8, 0});
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(color, 0.55));
    painter.drawPath(body);
    QPainterPath fold;
    // The fold reaches 5 below the given height, so it needs room there.
    fold.moveTo(0, h);
    fold.lineTo(7, h);
    fold.lineTo(0, h + 5);
    fold.closeSubpath();
    painter.setBrush(withAlpha(color, 0.85));
    painter.drawPath(fold);
    QPen pen(color, 0.6);
    // Dash lengths count in pen widths: 3 / 0.6 = 5 widths, which is 3 units.
    pen.setDashPattern({3 / 0.6, 2 / 0.6});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.restore();
}
