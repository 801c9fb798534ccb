#pragma once

#include <QColor>
#include <QSizeF>

class QPainter;

// Three blurred ovals shaded from the colour at 70 % to transparent.
struct GlassyShapesPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const GlassyShapesPainter&) const = default;
};
