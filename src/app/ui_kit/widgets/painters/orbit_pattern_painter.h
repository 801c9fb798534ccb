#pragma once

#include <QColor>
#include <QSizeF>
#include <QPainterPath>

class QPainter;

// Thin white lines and arcs; compact scales a 402 x 170 design to the canvas.
struct OrbitPatternPainter {
    double opacity = 0.09;
    bool compact = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const OrbitPatternPainter&) const = default;
    // The two arcs of the compact design (built once).
    static const QPainterPath& compactArcA();
    static const QPainterPath& compactArcB();
};
