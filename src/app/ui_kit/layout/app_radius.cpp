/*
 * Builds a closed rounded outline, clockwise from the top edge.
 */
#include "ui_kit/layout/app_radius.h"

#include <algorithm>

QPainterPath AppRadius::shape(const QRectF& rect, const Corners& corners) {
    // Capping at half the shorter side keeps neighbouring arcs from overlapping: radius 999 on 100
    // by 40 becomes 20, a pill.
    const double limit = std::min(rect.width(), rect.height()) / 2;
    const double tl = std::min(corners.topLeft, limit), tr = std::min(corners.topRight, limit);
    const double br = std::min(corners.bottomRight, limit), bl = std::min(corners.bottomLeft, limit);
    QPainterPath path;
    path.moveTo(rect.left() + tl, rect.top());
    path.lineTo(rect.right() - tr, rect.top());
    // arcTo() takes the full circle's box, hence 2 * tr, and counts angles counterclockwise, so
    // -90 turns clockwise. At radius 0 the lines already meet in the corner.
    if (tr > 0) path.arcTo(QRectF(rect.right() - 2 * tr, rect.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - br);
    if (br > 0) path.arcTo(QRectF(rect.right() - 2 * br, rect.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(rect.left() + bl, rect.bottom());
    if (bl > 0) path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(rect.left(), rect.top() + tl);
    if (tl > 0) path.arcTo(QRectF(rect.left(), rect.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}
