/*
 * Draws three small markers: a toned badge, a count pill and the "New" ribbon. Each works out its
 * colours and fonts from the widget's context when they are asked for, and each computes its size
 * hint from the same font it paints with. For the badge, one palette feeds the fill, border and
 * label, and the label colour is then adjusted against the fill as it looks over the page. The
 * ribbon keeps its measuring and drawing in static functions, so a card can paint one without
 * creating a widget.
 */
#include "ui_kit/widgets/chips/vanto_badge.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

#include "ui_kit/layout/app_spacing.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/painters/new_ribbon_painter.h"

namespace {
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kOrange(0xFF, 0x98, 0x00);
const QColor kOrange800(0xEF, 0x6C, 0x00);
constexpr double kMaxLabelWidth = 280;

// An invalid QColor, which is what a default-constructed one is, counts as a role the scheme does
// not set.
QColor orElse(const QColor& c, const QColor& fallback) { return c.isValid() ? c : fallback; }
}  // namespace

VantoBadge::VantoBadge(VantoBadgeTone tone, const QString& label, Options options, QWidget* parent)
    : QWidget(parent), tone_(tone), label_(label), options_(std::move(options)) {
    setObjectName(QStringLiteral("vantoBadge"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (!options_.tooltip.isEmpty()) setToolTip(options_.tooltip);
    if (options_.onTap) setCursor(Qt::PointingHandCursor);
}

// The neutral tone is just a placeholder here: once custom_ is set, palette() returns it and does
// not look at the tone. With no parent, the caller owns the returned badge.
VantoBadge* VantoBadge::custom(const QColor& iconColor, const QColor& background, const QColor& foreground,
                               const QString& label, TextRole textRole, QWidget* parent) {
    Options options;
    options.icon = QStringLiteral("info-circle");
    options.size = VantoBadgeSize::md;
    options.uppercase = true;
    options.compact = false;
    options.iconColor = iconColor;
    options.textRole = textRole;
    auto* badge = new VantoBadge(VantoBadgeTone::neutral, label, options, parent);
    badge->custom_ = Palette{foreground, background, QColor(Qt::transparent)};
    return badge;
}

// The values are in the order foreground, background, border. Container roles fall back to their
// base role, and a missing tertiary falls back to secondary first, so its container may end up as
// secondary too. Success and warning use fixed colours that do not vary with the theme.
VantoBadge::Palette VantoBadge::tonePalette(const QWidget* context, VantoBadgeTone tone) {
    const ColorScheme& s = ctx::colorScheme(context);
    switch (tone) {
    case VantoBadgeTone::primary: return {s.primary, orElse(s.primaryContainer, s.primary), s.primary};
    case VantoBadgeTone::secondary: return {s.secondary, orElse(s.secondaryContainer, s.secondary), s.secondary};
    case VantoBadgeTone::tertiary: {
        const QColor t = orElse(s.tertiary, s.secondary);
        return {t, orElse(s.tertiaryContainer, t), t};
    }
    case VantoBadgeTone::success: return {kGreen, kGreen, kGreen};
    case VantoBadgeTone::warning: return {kOrange800, kOrange, kOrange};
    case VantoBadgeTone::danger: return {s.error, orElse(s.errorContainer, s.error), s.error};
    case VantoBadgeTone::neutral:
        return {orElse(s.onSurfaceVariant, s.onSurface), orElse(s.surfaceContainerHigh, s.surface), s.outlineVariant};
    }
    // Reached just for a value outside the listed tones.
    return {s.primary, s.primary, s.primary};
}

VantoBadge::Palette VantoBadge::palette() const { return custom_ ? *custom_ : tonePalette(this, tone_); }

// Depends on the current window width, and padding, size hint and painting all ask it, so the
// three change together when the window crosses the wide limit.
bool VantoBadge::iconOnly() const { return options_.compact && !ctx::isWide(this); }

// Around the glyph alone, the equal padding gives a square: 9 + 20 + 9 = 38 for md and 7 + 10 + 7
// = 24 for sm.
QMarginsF VantoBadge::padding() const {
    const bool sm = options_.size == VantoBadgeSize::sm;
    if (iconOnly()) {
        const double p = sm ? 7 : 9;
        return AppSpacing::all(p);
    }
    return sm ? AppSpacing::symmetric(15, 10) : AppSpacing::symmetric(14, 9);
}

QString VantoBadge::shownLabel() const { return options_.uppercase ? label_.toUpper() : label_; }

QFont VantoBadge::labelFont() const {
    QFont f = ctx::font(this, options_.textRole);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return f;
}

QSize VantoBadge::sizeHint() const {
    const QMarginsF pad = padding();
    const bool hasIcon = !options_.icon.isEmpty();
    if (iconOnly()) {
        const double g = hasIcon ? glyphSize() : 0;
        return QSize(int(std::ceil(pad.left() + pad.right() + g)), int(std::ceil(pad.top() + pad.bottom() + g)));
    }
    const QFontMetricsF fm(labelFont());
    const double lineH = std::ceil(ctx::textStyle(this, options_.textRole).size * 1.2);
    const double natural = fm.horizontalAdvance(shownLabel());
    const double textW = std::min(natural, kMaxLabelWidth);
    const int lines = natural > kMaxLabelWidth ? 2 : 1;
    double w = pad.left() + pad.right() + textW;
    if (hasIcon) w += glyphSize() + gap();
    const double h = pad.top() + pad.bottom() + std::max(hasIcon ? glyphSize() : 0.0, lines * std::max(lineH, fm.height()));
    return QSize(int(std::ceil(w)) + 1, int(std::ceil(h)));
}

QColor VantoBadge::fillColor() const {
    const QColor background = palette().background;
    // Scales the colour's own alpha instead of replacing it, so an opaque background becomes 0.5
    // and a transparent one stays transparent.
    return withAlpha(background, background.alphaF() * 0.5);
}

QColor VantoBadge::textColor() const {
    // The half fill lets the page through: the label keeps its hue, as far from that ground as it
    // needs to read 4.5:1.
    return WcagContrast::readableOn(palette().foreground, blendOver(fillColor(), ctx::pageBackground(this)), 4.5);
}

void VantoBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const Palette pal = palette();
    p.setPen(QPen(pal.border, 1));
    p.setBrush(fillColor());
    // The half-pixel inset keeps the 1 px border within the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF inner = QRectF(rect()).marginsRemoved(padding());
    // The text starts with the full inner width and gives up one side to the glyph. In an md badge
    // 120 wide, inner runs from 14 to 106: left-to-right the text begins at 14 + 20 + 5 = 39, and
    // right-to-left it ends at 106 - 25 = 81.
    double textLeft = inner.left(), textRight = inner.right();
    if (!options_.icon.isEmpty()) {
        const double g = glyphSize();
        const double x = iconOnly() ? inner.center().x() - g / 2 : (rtl ? inner.right() - g : inner.left());
        KitIcons::paint(p, QRectF(x, inner.center().y() - g / 2, g, g), options_.icon, iconColor());
        if (rtl) textRight -= g + gap();
        else textLeft += g + gap();
    }
    if (iconOnly()) return;
    p.setFont(labelFont());
    p.setPen(textColor());
    QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    // The extra pixel of width keeps rounding from wrapping a label that just fits.
    p.drawText(QRectF(textLeft, inner.top(), textRight - textLeft + 1, inner.height()), shownLabel(), option);
}

void VantoBadge::mouseReleaseEvent(QMouseEvent* event) {
    if (options_.onTap && rect().contains(event->position().toPoint())) options_.onTap();
    QWidget::mouseReleaseEvent(event);
}

// --- AppCountBadge ----------------------------------------------------------------------------

AppCountBadge::AppCountBadge(int count, bool highlighted, Colors colors, QWidget* parent)
    : QWidget(parent), count_(count), highlighted_(highlighted), colors_(colors) {
    setObjectName(QStringLiteral("appCountBadge"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// A highlighted count uses its colour as given; just the muted one is adjusted, against the same
// fill that gets painted.
QColor AppCountBadge::textColor() const {
    if (highlighted_) return colors_.activeColor.value_or(ctx::colorScheme(this).onPrimary);
    // The muted slate reads 2.3:1 on its light fill: the small count takes its hue, as dark as
    // it needs to read 4.5:1.
    return WcagContrast::readableOn(colors_.inactiveColor.value_or(QColor(0x94, 0xA3, 0xB8)), fillColor(), 4.5);
}

QColor AppCountBadge::fillColor() const {
    return highlighted_ ? colors_.activeBgColor.value_or(ctx::colorScheme(this).primary)
                        : colors_.inactiveBgColor.value_or(ctx::colorScheme(this).dark ? ctx::colorScheme(this).surfaceContainerHighest
                                                                                       : QColor(0xEE, 0xF2, 0xF8));
}

QFont AppCountBadge::countFont() const { return ctx::font(this, TextRole::labelSmall, 0, 10); }

// Leaves 8 px on each side of the digits, so a count 18 wide gives a pill 34 by 22.
QSize AppCountBadge::sizeHint() const {
    const QFontMetricsF fm(countFont());
    return QSize(int(std::ceil(16 + fm.horizontalAdvance(text()))), 22);
}

void AppCountBadge::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(fillColor());
    // At the hinted height of 22 the radius is 11, which makes the ends full half circles.
    const double r = std::min(50.0, height() / 2.0);
    p.drawRoundedRect(QRectF(rect()), r, r);
    p.setFont(countFont());
    p.setPen(textColor());
    p.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

// --- NewRibbon --------------------------------------------------------------------------------

NewRibbon::NewRibbon(std::optional<bool> mirrored, QWidget* parent) : QWidget(parent), mirrored_(mirrored) {
    setObjectName(QStringLiteral("newRibbon"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// An explicit choice wins; otherwise the side follows the layout direction, read anew on each
// call.
bool NewRibbon::mirrored() const { return mirrored_.value_or(layoutDirection() == Qt::RightToLeft); }

QString NewRibbon::text() const { return ctx::tr2(this, QStringLiteral("New"), QStringLiteral("جديد")); }

QSize NewRibbon::sizeHint() const { return sizeFor(this); }

// The 14 and 16 at the sides, the 8 in height and the fold's 5 are the same insets paint() takes
// off again. A label 22 by 13 gives 52 by 26, and paint() is then left with a body 21 high and a
// text area of exactly 22 by 13. Font, label and insets must stay equal in both.
QSize NewRibbon::sizeFor(const QWidget* context) {
    const QFontMetricsF fm(ctx::font(context, TextRole::labelSmall, 600));
    const QString label = ctx::tr2(context, QStringLiteral("New"), QStringLiteral("جديد"));
    // The fold hangs 5 below the body.
    return QSize(int(std::ceil(14 + 16 + fm.horizontalAdvance(label))), int(std::ceil(8 + fm.height())) + 5);
}

void NewRibbon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint(p, this, size(), mirrored());
}

// Works on a painter that belongs to the caller, so its state is saved and restored around the
// drawing. The opacity multiplies what is already set: 0.5 on a painter at 0.5 draws at 0.25.
void NewRibbon::paint(QPainter& p, const QWidget* context, QSizeF size, bool mirrored, double opacity) {
    p.save();
    p.setOpacity(p.opacity() * opacity);
    const QSizeF body(size.width(), size.height() - 5);
    NewRibbonPainter{ctx::colorScheme(context).primary, mirrored}.paint(p, body);
    p.setFont(ctx::font(context, TextRole::labelSmall, 600));
    p.setPen(ctx::colorScheme(context).onPrimary);
    // The wider inset of 16 changes sides with the ribbon, so a mirrored label starts at 16
    // instead of 14 and keeps its width.
    const double start = 14, end = 16;
    const QRectF textRect(mirrored ? end : start, 4, body.width() - start - end, body.height() - 8);
    p.drawText(textRect, Qt::AlignCenter, ctx::tr2(context, QStringLiteral("New"), QStringLiteral("جديد")));
    p.restore();
}
