#pragma once

#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

// The soft shadow under a rounded box: the colour at its full alpha under the box, fading to
// nothing over `blur` around it, moved by `offset`.
struct BoxShadow {
    QColor color;
    QPointF offset;
    double blur = 0;

    void paint(QPainter& painter, const QRectF& box, double radius) const;
    // How far the shadow reaches beyond each side of the box.
    QMarginsF extent() const;
    bool operator==(const BoxShadow&) const = default;
};
