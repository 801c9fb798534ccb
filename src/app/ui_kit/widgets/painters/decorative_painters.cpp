/*
 * Draws decorations with a caller's painter, in logical units from the top left of the given size.
 * Each paint() works from its own fields, the size and constants, and puts back the painter state
 * it changed, so the caller can go on drawing. Some shapes stretch with the size; others sit at
 * fixed offsets and run out of a small box, since only the corner border sets a clip.
 * Right-to-left forms go through mirror() or flip their own coordinates or angle.
 */
#include "ui_kit/widgets/painters/decorative_painters.h"

#include <QImage>
#include <QPainter>
#include <QPainterPathStroker>
#include <array>
#include <cmath>

#include "ui_kit/layout/app_radius.h"
#include "ui_kit/theme/color_blend.h"

namespace {
// Centre, radius and opacity of one dot; the radius is trimmed when painted, and the opacity is a
// share of the painter colour's own alpha.
struct Dot {
    double x, y, r, o;
};
// Positions are not scaled: the centres span x 40.4 to 219.4 and y 14.3 to 169.9, so a smaller box
// loses dots and a larger one leaves the rest empty.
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

// Maps x to width - x for what is drawn afterwards: at width 200, x 30 lands on 170. The
// translation must come before the scale, or the drawing ends up left of the box. The caller saves
// and restores the painter around it.
void mirror(QPainter& painter, QSizeF size, bool mirrored) {
    if (!mirrored) return;
    painter.translate(size.width(), 0);
    painter.scale(-1, 1);
}

// Each segment holds two control points and an end point, and begins where the one before it
// ended, so their order matters.
QPainterPath cubicPath(QPointF start, const std::array<std::array<QPointF, 3>, 8>& segments) {
    QPainterPath path(start);
    for (const auto& s : segments) path.cubicTo(s[0], s[1], s[2]);
    return path;
}
}  // namespace

void DottedFieldPainter::paint(QPainter& painter, QSizeF size) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (const Dot& d : kDots) {
        const double x = mirrored ? size.width() - d.x : d.x;
        // Every radius in the table must stay above 0.47; the smallest, 0.9, is drawn as 0.43.
        const double r = d.r - 0.47;
        // With a colour at alpha 0.8, a dot of opacity 0.15 is painted at 0.12.
        painter.setBrush(withAlpha(color, color.alphaF() * d.o));
        painter.drawEllipse(QPointF(x, d.y), r, r);
    }
    painter.restore();
}

void GlassyShapesPainter::paint(QPainter& painter, QSizeF size) const {
    if (size.isEmpty()) return;
    const double w = size.width(), h = size.height();
    // Drawn into an image at a quarter size and blurred by scaling, a cheap normal blur.
    const double sigma = 0.12 * std::min(w, h);
    // The larger the shorter side, the smaller the image and the stronger the blur. A 400 x 200
    // box has sigma 24 and scale 1/6, so a 66 x 33 image; the clamp holds the scale at 0.5 for
    // shorter sides up to about 66 and at 0.05 from about 667.
    const double scale = std::clamp(4.0 / std::max(1.0, sigma), 0.05, 0.5);
    // A tiny box would round down to zero pixels, which makes a null image no painter can open,
    // hence at least one pixel each way.
    QImage image(QSize(std::max(1, int(w * scale)), std::max(1, int(h * scale))), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // From here the shapes are given in the full box's units and land scaled down in the
        // image.
        p.scale(scale, scale);
        // Alignment (x, y) in [-1, 1] maps to the box; (2.44, 0.98) lies outside it.
        auto at = [&](double ax, double ay) { return QPointF((ax + 1) / 2 * w, (ay + 1) / 2 * h); };
        // Runs from (1.72w, 0.99h) to (0.5w, 0.52h). As the strong end lies outside, the box never
        // shows the full 0.7: the bottom right corner of a square box gets about 0.34.
        QLinearGradient gradient(at(2.44, 0.98), at(0.0, 0.04));
        gradient.setColorAt(0, withAlpha(color, 0.7));
        gradient.setColorAt(1, withAlpha(color, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        // Each row is centre x, centre y, width and height as fractions of the box; the first oval
        // has radii 0.7w and 0.45h and spills over the edges.
        const std::array<std::array<double, 4>, 3> ovals{{{0.55, 1.02, 1.4, 0.9}, {1.02, 0.28, 0.9, 1.05}, {0.8, 0.58, 0.8, 0.6}}};
        for (const auto& o : ovals)
            p.drawEllipse(QPointF(o[0] * w, o[1] * h), o[2] * w / 2, o[3] * h / 2);
    }
    painter.save();
    mirror(painter, size, mirrored);
    // The blur comes from this hint: without it the enlarged image would show as blocks.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), size), image);
    painter.restore();
}

void NewRibbonPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    mirror(painter, size, mirrored);
    const QPainterPath body = AppRadius::shape(QRectF(0, 0, w, h), AppRadius::Corners{0, 8, 8, 0});
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(color, 0.55));
    painter.drawPath(body);
    // The fold hangs 5 units below the given height, so the caller's surface needs that room or it
    // is cut off.
    QPainterPath fold;
    fold.moveTo(0, h);
    fold.lineTo(7, h);
    fold.lineTo(0, h + 5);
    fold.closeSubpath();
    painter.setBrush(withAlpha(color, 0.85));
    painter.drawPath(fold);
    QPen pen(color, 0.6);
    // Qt counts dashes in pen widths, so dividing by 0.6 gives dashes of 3 units and gaps of 2; a
    // new pen width must be changed here too.
    pen.setDashPattern({3 / 0.6, 2 / 0.6});
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(body);
    painter.restore();
}

// Built on the first call and shared by later ones, so the reference stays valid. Both ends lie
// above y = 0, outside the 402 x 170 box the compact form is drawn in.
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

// The counterpart to compactArcA(), with both ends below y = 170.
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
        // The axes stretch separately, so the arcs distort when the box is not 402 : 170. At width
        // 804, the line at 147.5 lands on 295.
        const double sx = w / 402.0, sy = h / 170.0;
        painter.scale(sx, sy);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLine(QPointF(147.5, 0), QPointF(147.5, 170));
        painter.drawLine(QPointF(255, 0), QPointF(255, 170));
        painter.drawPath(compactArcA());
        painter.drawPath(compactArcB());
    } else {
        painter.setPen(pen);
        // The circles follow the width, while their centres follow the height: at height 280 they
        // sit at y 80 and 200.
        const double r = 0.45 * w;
        painter.drawEllipse(QPointF(w / 2, h / 3.5), r, r);
        painter.drawEllipse(QPointF(w / 2, h / 1.4), r, r);
        painter.drawLine(QPointF(w / 2 - 100, 0), QPointF(w / 2 - 100, h));
        painter.drawLine(QPointF(w / 2 + 100, 0), QPointF(w / 2 + 100, h));
        // The last line is measured from the bottom: at height 280 it falls on 160, and below 120
        // it leaves the box.
        for (double y : {40.0, 150.0, 170.0, h - 120})
            painter.drawLine(QPointF(0, y), QPointF(w, y));
    }
    painter.restore();
}

void TopCornerGridPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    // At least the box's diagonal, so lines from -d to d still cover the box once rotated about a
    // corner.
    const double d = w + h;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (mirrored) painter.translate(w, 0);
    // 0.2618 radians is 15 degrees, the unit rotate() takes; the sign tilts the grid into the box
    // from either top corner.
    painter.rotate((mirrored ? 0.2618 : -0.2618) * 180.0 / M_PI);
    // Centred on the painter's origin, now the top corner, and fully transparent from d / 2
    // outwards.
    QRadialGradient gradient(QPointF(0, 0), d / 2);
    gradient.setColorAt(0, withAlpha(color, 0.14));
    gradient.setColorAt(1, withAlpha(color, 0));
    painter.setPen(QPen(QBrush(gradient), 1));
    // Lines are counted from -d, so the grid shifts with the size: at d = 600 the nearest ones lie
    // at x -24 and 24, not on the corner.
    for (double x = -d; x <= d; x += 48) painter.drawLine(QPointF(x, -d), QPointF(x, d));
    for (double y = -d; y <= d; y += 66) painter.drawLine(QPointF(-d, y), QPointF(d, y));
    painter.restore();
}

void BorderPainter::paint(QPainter& painter, QSizeF size) const {
    const double w = size.width(), h = size.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRect(0, 0, 50, 50);
    clip.addRect(w - 50, 0, 50, 50);
    clip.addRect(0, h - 50, 50, 50);
    clip.addRect(w - 50, h - 50, 50, 50);
    // Below 100 units a side the corner squares overlap; the default odd-even rule would punch
    // holes there.
    clip.setFillRule(Qt::WindingFill);
    // Replaces the caller's clip rather than narrowing it, until restore() brings it back.
    painter.setClipPath(clip);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(2, 2, w - 4, h - 4), 20, 20);
    painter.restore();
}

// Start and end offsets along the line, 4 on and 4 off, the last dash cut at the length: 10 gives
// (0, 4) and (8, 10). Undashed gives one whole segment, and a length of zero or less gives none.
std::vector<std::pair<double, double>> StepLinePainter::segments(double length, bool dashed) {
    std::vector<std::pair<double, double>> result;
    if (length <= 0) return result;
    if (!dashed) return {{0, length}};
    for (double s = 0; s < length; s += 8) result.emplace_back(s, std::min(s + 4, length));
    return result;
}

void StepLinePainter::paint(QPainter& painter, QSizeF size) const {
    const bool horizontal = axis == Qt::Horizontal;
    const double length = horizontal ? size.width() : size.height();
    const double middle = horizontal ? size.height() / 2 : size.width() / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, 2);
    // Round caps add 1 unit at both ends of a segment, so the 4 unit gaps look like 2 and the line
    // reaches past its length.
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    for (const auto& [from, to] : segments(length, dashed)) {
        if (horizontal) painter.drawLine(QPointF(from, middle), QPointF(to, middle));
        else painter.drawLine(QPointF(middle, from), QPointF(middle, to));
    }
    painter.restore();
}
