/*
 * Strokes a faint white line pattern in one of two layouts. The compact one draws fixed design
 * coordinates through a scaled painter, using two cached arc paths. The other works in canvas
 * units, mixing proportional circles with lines at fixed distances.
 */
#include "ui_kit/widgets/painters/orbit_pattern_painter.h"

#include <QPainter>
#include <QPainterPath>
#include <array>
#include <cmath>

#include "ui_kit/theme/color_blend.h"

namespace {
// Each segment is {first control, second control, end} and begins where the previous one ended, so
// the order of the segments matters.
QPainterPath cubicPath(QPointF start, const std::array<std::array<QPointF, 3>, 8>& segments) {
    QPainterPath path(start);
    for (const auto& s : segments) path.cubicTo(s[0], s[1], s[2]);
    return path;
}
}  // namespace

// The function-local static is built on the first call and lives until the program ends, so the
// returned reference stays valid. The arc starts and ends above the design's top edge and dips to
// about y = 210, below its bottom at 170.
const QPainterPath& OrbitPatternPainter::compactArcA() {
    static const QPainterPath path = cubicPath(
        {374.357, -3.72447},
        {{{{{382.099, 21.3356}, {383.572, 47.7793}, {378.657, 73.4808}}},
          {{{373.742, 99.1824}, {362.576, 123.427}, {346.055, 144.263}}},
          {{{329.534, 165.1}, {308.12, 181.948}, {283.531, 193.451}}},
          {{{258.943, 204.954}, {231.868, 210.79}, {204.485, 210.489}}},
          {{{177.101, 210.188}, {150.174, 203.758}, {125.87, 191.718}}},
          {{{101.566, 179.678}, {80.5636, 162.364}, {64.5501, 141.17}}},
          {{{48.5368, 119.976}, {37.9589, 95.4928}, {33.6654, 69.69}}},
          {{{29.3718, 43.8874}, {31.482, 17.483}, {39.8267, -7.40038}}}}});
    return path;
}

// The counterpart arc: it starts and ends below the bottom edge and rises to about y = 30.
const QPainterPath& OrbitPatternPainter::compactArcB() {
    static const QPainterPath path = cubicPath(
        {50.7942, 256.976},
        {{{{{41.1866, 232.571}, {37.7265, 206.313}, {40.6917, 180.314}}},
          {{{43.6569, 154.315}, {52.965, 129.299}, {67.8693, 107.277}}},
          {{{82.7737, 85.2554}, {102.859, 66.8421}, {126.511, 53.52}}},
          {{{150.163, 40.1977}, {176.721, 32.3389}, {204.05, 30.5765}}},
          {{{231.378, 28.8141}, {258.712, 33.1973}, {283.854, 43.3727}}},
          {{{308.996, 53.548}, {331.243, 69.2311}, {348.808, 89.1589}}},
          {{{366.372, 109.087}, {378.764, 132.703}, {384.989, 158.109}}},
          {{{391.213, 183.515}, {391.098, 210.004}, {384.651, 235.445}}}}});
    return path;
}

void OrbitPatternPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(withAlpha(Qt::white, opacity), 1);
    painter.setBrush(Qt::NoBrush);
    if (compact) {
        // The axes scale separately, so the pattern fills the canvas: at 201 x 170, sx is 0.5 and
        // the line at 147.5 lands at 73.75.
        const double sx = w / 402.0, sy = h / 170.0;
        painter.scale(sx, sy);
        // A cosmetic pen ignores the painter's scale; otherwise uneven factors would thicken lines
        // differently by direction.
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(QPointF(147.5, 0), QPointF(147.5, 170));
        painter.drawLine(QPointF(255, 0), QPointF(255, 170));
        painter.drawPath(compactArcA());
        painter.drawPath(compactArcB());
    } else {
        painter.setPen(pen);
        // The radius follows the width alone, so these stay true circles at any height: 400 wide
        // gives 180.
        const double r = 0.45 * w;
        painter.drawEllipse(QPointF(w / 2, h / 3.5), r, r);
        painter.drawEllipse(QPointF(w / 2, h / 1.4), r, r);
        painter.drawLine(QPointF(w / 2 - 100, 0), QPointF(w / 2 - 100, h));
        painter.drawLine(QPointF(w / 2 + 100, 0), QPointF(w / 2 + 100, h));
        // The last line is measured from the bottom edge, the others from the top.
        for (double y : {40.0, 150.0, 170.0, h - 120})
            painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.restore();
}
