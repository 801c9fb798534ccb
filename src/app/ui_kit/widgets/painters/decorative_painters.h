#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSizeF>

class QPainter;

// The kit's decorations, each drawn into a canvas of a given size. A widget repaints one only
// when an input differs (operator==).

// 41 fixed dots; x is mirrored (width - x) when `mirrored`.
struct DottedFieldPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const DottedFieldPainter&) const = default;
};

// Three blurred ovals shaded from the colour at 70 % to transparent.
struct GlassyShapesPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const GlassyShapesPainter&) const = default;
};

// The "New" ribbon: body with rounded top-right and bottom-right corners, a fold under the start
// edge, and a dashed outline.
struct NewRibbonPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const NewRibbonPainter&) const = default;
};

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

// A tilted grid fading out from the top corner.
struct TopCornerGridPainter {
    QColor color;
    bool mirrored = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const TopCornerGridPainter&) const = default;
};

// The four corner brackets of a scan frame.
struct BorderPainter {
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const BorderPainter&) const = default;
};

// The connector line between stepper steps: solid, or dashes of 4 every 8 cut at the end.
struct StepLinePainter {
    Qt::Orientation axis = Qt::Horizontal;
    QColor color;
    bool dashed = false;
    void paint(QPainter& painter, QSizeF size) const;
    bool operator==(const StepLinePainter&) const = default;
    // The segments [from, to] along the main length.
    static std::vector<std::pair<double, double>> segments(double length, bool dashed);
};
