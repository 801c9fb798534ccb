#pragma once

#include <QPainterPath>
#include <QRectF>

// Corner radii: one radius on all corners, and the sheet shape with 28 on the top corners.
struct AppRadius {
    struct Corners {
        double topLeft = 0, topRight = 0, bottomRight = 0, bottomLeft = 0;
        bool operator==(const Corners&) const = default;
    };
    static Corners all(double radius) { return {radius, radius, radius, radius}; }
    static Corners top(double radius = 28) { return {radius, radius, 0, 0}; }
    static Corners topShape() { return top(28); }

    // The outline of a rectangle with the given corners, for painters.
    static QPainterPath shape(const QRectF& rect, const Corners& corners);
    static QPainterPath shape(const QRectF& rect, double radius) { return shape(rect, all(radius)); }

    static constexpr double control = 8;
    static constexpr double card = 12;
    static constexpr double panel = 16;
    static constexpr double pill = 999;
};
