/*
 * Draws a row of fixed-size segments inside a bordered pill and reports the value of the segment
 * under a mouse release. Layout, painting and hit testing share segmentRect(), which adds up the
 * widths from segmentWidth(), so they agree in both reading directions. The selection is not
 * stored as an index but found from value_ whenever it is needed. A tap leaves value_ alone: the
 * owner answers the callback with setValue() if the tint is to move.
 */
#include "ui_kit/widgets/toggles/app_pill_toggle.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/text_theme.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
const QColor kAccent = QColor::fromRgba(0xFF2A82D5);
constexpr double kIcon = 18;

// A rectangle with its own radius at each corner.
QPainterPath roundedRect(const QRectF& r, double tl, double tr, double br, double bl) {
    // Runs clockwise from the top left; a radius of 0 shrinks that corner's curve to a point and
    // leaves it square.
    QPainterPath p;
    p.moveTo(r.left() + tl, r.top());
    p.lineTo(r.right() - tr, r.top());
    p.quadTo(r.right(), r.top(), r.right(), r.top() + tr);
    p.lineTo(r.right(), r.bottom() - br);
    p.quadTo(r.right(), r.bottom(), r.right() - br, r.bottom());
    p.lineTo(r.left() + bl, r.bottom());
    p.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - bl);
    p.lineTo(r.left(), r.top() + tl);
    p.quadTo(r.left(), r.top(), r.left() + tl, r.top());
    p.closeSubpath();
    return p;
}
}  // namespace

AppPillToggle::AppPillToggle(QList<AppPillSegment> segments, QVariant value,
                             std::function<void(const QVariant&)> onChanged, Options options, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)), value_(std::move(value)), onChanged_(std::move(onChanged)),
      options_(options) {
    setObjectName(QStringLiteral("appPillToggle"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Does not call onChanged_, so a toggle that follows an outside setting can update itself without
// sending a new request.
void AppPillToggle::setValue(const QVariant& value) {
    value_ = value;
    update();
}

// The first segment with an equal value wins; -1 means that no segment is tinted.
int AppPillToggle::selectedIndex() const {
    for (int i = 0; i < segments_.size(); ++i)
        if (segments_[i].value == value_) return i;
    return -1;
}

QFont AppPillToggle::labelFont() const {
    QFont f = ctx::textTheme(this)[TextRole::labelMedium].toFont();
    f.setWeight(fontWeightOf(600));
    return f;
}

// The width is rounded up to whole pixels: an icon segment with the default padding takes 18 + 2 *
// 16 = 50.
double AppPillToggle::segmentWidth(int index) const {
    const AppPillSegment& s = segments_[index];
    // At least an icon's width, so a single letter ("ع") is not squeezed against the edge.
    const double content = s.icon.isEmpty() ? std::max(kIcon, QFontMetricsF(labelFont()).boundingRect(s.text).width()) : kIcon;
    return std::ceil(content + 2 * options_.horizontalPadding);
}

// Two icon segments with the default options give 2 * 1.5 + 2 * 50 = 103 wide and 30 + 2 * 1.5 =
// 33 high.
QSize AppPillToggle::sizeHint() const {
    double w = 2 * options_.borderWidth;
    for (int i = 0; i < segments_.size(); ++i) w += segmentWidth(i);
    return QSize(int(std::ceil(w)), int(std::ceil(options_.height + 2 * options_.borderWidth)));
}

QRect AppPillToggle::segmentRect(int index) const {
    // Segments run in reading order: mirrored in a right-to-left layout.
    const double b = options_.borderWidth;
    double x = b;
    for (int i = 0; i < index; ++i) x += segmentWidth(i);
    QRect r(int(x), int(b), int(segmentWidth(index)), int(options_.height));
    // QRect::right() is the last pixel inside, hence the extra 1. In a width of 103 the first
    // segment covers 1 to 50, so it moves to 103 - 50 - 1 = 52 and keeps the same one-pixel gap at
    // the other side.
    if (layoutDirection() == Qt::RightToLeft) r.moveLeft(width() - r.right() - 1);
    return r;
}

QPointF AppPillToggle::textOrigin(int index) const {
    // The letters' own ink is centred: a line box centred puts a lone Arabic letter low, since
    // the Arabic face's box reserves room for marks below the line.
    const QFontMetricsF metrics(labelFont());
    const QString& text = segments_[index].text;
    const QRectF ink = metrics.tightBoundingRect(text);
    const QRectF r(segmentRect(index));
    // The point is the baseline start, and ink above the baseline has negative y. Ink from -10 to
    // 0 has its centre at -5, so the baseline lands 5 below the segment's centre.
    return {r.center().x() - metrics.horizontalAdvance(text) / 2, r.center().y() - ink.center().y()};
}

QColor AppPillToggle::segmentFill(int index) const {
    return index == selectedIndex() ? withAlpha(kAccent, 0.18) : QColor(Qt::transparent);
}

QColor AppPillToggle::segmentContent(int index) const {
    return index == selectedIndex() ? kAccent : ctx::colorScheme(this).onSurfaceVariant;
}

std::pair<bool, bool> AppPillToggle::innerCorners(int index) const {
    // Physical sides, in both directions: left unless first, right unless last.
    return {index != 0, index != segments_.size() - 1};
}

void AppPillToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = ctx::isDark(this);
    const ColorScheme& s = ctx::colorScheme(this);
    const double b = options_.borderWidth;
    // A stroke lies half on each side of its path, so the track is inset by half the border to
    // keep the whole line inside the widget.
    const QRectF track = QRectF(rect()).adjusted(b / 2, b / 2, -b / 2, -b / 2);
    p.setPen(QPen(dark ? s.outlineVariant : withAlpha(Qt::white, 0.9), b));
    p.setBrush(dark ? withAlpha(Qt::white, 0.02) : QColor(Qt::white));
    p.drawRoundedRect(track, options_.radius, options_.radius);
    QPainterPath clip;
    // The inner edge of the border curves by the radius less the border, 8 - 1.5 = 6.5 by default;
    // the floor of 0 covers a border thicker than the radius. Clipping to it keeps the segment
    // fills off the border.
    const double inner = std::max(0.0, options_.radius - b);
    clip.addRoundedRect(QRectF(rect()).adjusted(b, b, -b, -b), inner, inner);
    p.setClipPath(clip);
    const QFont font = labelFont();
    for (int i = 0; i < segments_.size(); ++i) {
        const QRectF r(segmentRect(i));
        const auto [left, right] = innerCorners(i);
        p.setPen(Qt::NoPen);
        p.setBrush(segmentFill(i));
        p.drawPath(roundedRect(r, left ? 4 : 0, right ? 4 : 0, right ? 4 : 0, left ? 4 : 0));
        const QColor c = segmentContent(i);
        if (!segments_[i].icon.isEmpty()) {
            KitIcons::paint(p, QRectF(r.center().x() - kIcon / 2, r.center().y() - kIcon / 2, kIcon, kIcon),
                            segments_[i].icon, c);
        } else {
            p.setFont(font);
            p.setPen(c);
            p.drawText(textOrigin(i), segments_[i].text);
        }
    }
}

void AppPillToggle::mouseReleaseEvent(QMouseEvent* event) {
    for (int i = 0; i < segments_.size(); ++i)
        if (segmentRect(i).contains(event->position().toPoint())) {
            // The place of the release decides, not that of the press; a release outside the
            // segments reports nothing.
            if (onChanged_) onChanged_(segments_[i].value);
            break;
        }
    QWidget::mouseReleaseEvent(event);
}
