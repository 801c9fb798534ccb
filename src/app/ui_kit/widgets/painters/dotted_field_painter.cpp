/*
 * Paints a constant table of dots in one colour at absolute canvas positions. The table is never
 * scaled, so the canvas width matters just for mirroring and the height is not read at all.
 */
#include "ui_kit/widgets/painters/dotted_field_painter.h"

#include <QPainter>
#include <array>
#include <cmath>

#include "ui_kit/theme/color_blend.h"

namespace {
// Centre x and y, radius r before paint() trims it, and o, a factor on the colour's opacity.
struct Dot {
    double x, y, r, o;
};
constexpr std::array<Dot, 41> kDots{{
    {137.8, 45.3, 1.4, 0.15}, {161.8, 39.3, 1.4, 0.6},  {55.8, 43.5, 1.4, 0.3},   {43.7, 117.0, 2.0, 0.3},
    {93.4, 130.7, 2.0, 0.3},  {112.2, 41.7, 2.0, 0.15}, {62.2, 142.7, 2.0, 0.1},  {87.5, 121.2, 2.0, 0.15},
    {62.0, 68.9, 2.0, 0.1},   {40.6, 54.0, 2.0, 0.3},   {85.2, 20.7, 2.2, 0.77},  {201.4, 159.9, 0.9, 0.15},
    {167.3, 142.9, 0.9, 0.3}, {204.3, 113.5, 0.9, 0.1}, {115.8, 80.1, 0.9, 0.3},  {198.2, 131.2, 0.9, 0.6},
    {90.9, 135.1, 0.9, 0.1},  {79.7, 33.7, 0.9, 0.15},  {90.5, 97.3, 0.9, 0.1},   {207.4, 58.9, 0.9, 0.3},
    {157.7, 169.9, 0.9, 0.3}, {154.3, 71.2, 1.0, 0.77}, {219.4, 85.9, 0.9, 0.15}, {45.4, 88.9, 0.9, 0.1},
    {67.2, 111.2, 0.9, 0.3},  {187.9, 21.6, 0.9, 0.1},  {153.4, 115.2, 0.9, 0.15}, {73.4, 43.9, 0.9, 0.3},
    {153.4, 63.8, 0.9, 0.1},  {164.8, 68.3, 0.9, 0.3},  {43.4, 76.9, 0.9, 0.15},  {141.9, 14.3, 0.9, 0.1},
    {136.5, 40.2, 0.9, 0.1},  {40.4, 155.9, 0.9, 0.3},  {65.1, 16.7, 0.9, 0.1},   {217.4, 62.9, 0.9, 0.3},
    {217.8, 35.5, 1.0, 0.6},  {185.8, 41.3, 1.0, 0.6},  {164.8, 18.3, 1.1, 0.8},  {154.4, 126.9, 0.9, 0.15},
    {90.4, 53.1, 0.9, 0.3},
}};

}  // namespace

void DottedFieldPainter::paint(QPainter& painter, QSizeF size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Dot& d : kDots) {
        // On a canvas 300 wide, the dot at 137.8 moves to 162.2 when mirrored.
        const double x = mirrored ? size.width() - d.x : d.x;
        // A radius must stay above 0.47 in the table; the smallest, 0.9, is drawn as 0.43.
        const double r = d.r - 0.47;
        // Multiplying keeps a translucent colour translucent: alpha 0.5 with o = 0.6 gives 0.3.
        painter.setBrush(withAlpha(color, color.alphaF() * d.o));
        painter.drawEllipse(QPointF(x, d.y), r, r);
    }
    painter.restore();
}
