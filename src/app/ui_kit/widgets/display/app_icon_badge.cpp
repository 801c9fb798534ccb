/*
 * Draws a badge in layers: the tile, then an optional core disc, then the glyph. Colour functions
 * are called with the badge itself, so they can read the theme where it stands. Scale and glyph
 * opacity are paint state only; changing them repaints but leaves the fixed widget size alone.
 */
#include "ui_kit/widgets/display/app_icon_badge.h"

#include <QPainter>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/kit_icons.h"

AppIconBadge::AppIconBadge(Options options, QWidget* parent) : QWidget(parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("appIconBadge"));
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(options_.side, options_.side);
}

AppIconBadge* AppIconBadge::tinted(const QString& icon, int side, ColorFn color, double alpha, double inset, QWidget* parent) {
    Options options;
    options.icon = icon;
    options.side = side;
    options.inset = inset;
    // Captures by value, since the badge calls this at later paints, long after tinted() has
    // returned.
    options.fill = [color, alpha](const QWidget* w) { return withAlpha(color(w), alpha); };
    options.ink = color;
    return new AppIconBadge(std::move(options), parent);
}

QColor AppIconBadge::fillColor() const { return options_.fill ? options_.fill(this) : QColor(Qt::transparent); }

QColor AppIconBadge::inkColor() const { return options_.ink ? options_.ink(this) : palette().color(QPalette::WindowText); }

void AppIconBadge::setScale(double scale) {
    // Setting the same value again, as an animation may do, costs no repaint.
    if (scale == scale_) return;
    scale_ = scale;
    update();
}

void AppIconBadge::setGlyphOpacity(double opacity) {
    if (opacity == glyphOpacity_) return;
    glyphOpacity_ = opacity;
    update();
}

void AppIconBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    // Moves the origin to the centre, scales and moves back, so the badge grows evenly in all
    // directions. Above 1 it can reach past the widget's edge and be clipped.
    p.translate(centre);
    p.scale(scale_, scale_);
    p.translate(-centre);
    const auto shape = [&](const QRectF& r) {
        if (options_.radius < 0) p.drawEllipse(r);
        else p.drawRoundedRect(r, options_.radius, options_.radius);
    };
    const double m = options_.margin;
    const QRectF tile = QRectF(rect()).adjusted(m, m, -m, -m);
    p.setPen(options_.border ? QPen(options_.border(this), options_.borderWidth) : QPen(Qt::NoPen));
    p.setBrush(fillColor());
    shape(tile);
    // Without a core the glyph is measured from the badge, not the tile, so the margin does not
    // shrink it: side 26 and inset 5 leave 16.
    QRectF holder = QRectF(rect());
    if (options_.core) {
        const double c = options_.coreInset;
        // The insets add up: side 40, margin 2 and core inset 4 give a tile of 36 and a core of
        // 28.
        holder = tile.adjusted(c, c, -c, -c);
        p.setPen(Qt::NoPen);
        p.setBrush(options_.core(this));
        shape(holder);
    }
    if (options_.icon.isEmpty()) return;
    // Set after the tile and core are painted, so only the glyph fades.
    p.setOpacity(glyphOpacity_);
    const double i = options_.inset;
    KitIcons::paint(p, holder.adjusted(i, i, -i, -i), options_.icon, inkColor(), options_.strokeWidth);
}
