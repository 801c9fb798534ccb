/*
 * Draws an order chip, a rounded box with an optional icon and a one-line label, in two ways: as a
 * widget, and through free functions that size and paint it with a caller's painter. Both take
 * their fill and label colour from OrderChipLook and share the constants for gap, radius, line
 * height and shrink limit, so a change to one of those alters both. In the widget, a changed look
 * or theme goes through restyle(), which resets the children and then fits the label; a resize
 * only fits the label again.
 */
#include "features/orders_management/view/widgets/shared/order_chip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "ui_kit/layout/responsive_info.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/theme/wcag_contrast.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_glyph.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {
constexpr double kIconGap = 5;
constexpr double kRadius = 8;
constexpr double kMinShrink = 0.75;
constexpr double kLineHeight = 1.2;

// Rounded up to whole pixels: a font 14 high gives 14 × 1.2 = 16.8, so 17.
double lineHeightOf(const QFont& font) { return std::ceil(QFontMetricsF(font).height() * kLineHeight); }
}  // namespace

QColor OrderChipLook::fill(bool dark) const {
    QColor color = colors.foreground;
    if (backgroundAlpha) {
        color.setAlphaF(float(*backgroundAlpha));
        return color;
    }
    if (dark) {
        color.setAlphaF(0.22f);
        return color;
    }
    return colors.background;
}

QColor OrderChipLook::ink(bool dark, const QColor& surface) const {
    // The fill can be translucent, so the contrast is measured against what is seen: the fill
    // blended over the surface.
    return WcagContrast::readableOn(colors.foreground, blendOver(fill(dark), surface), 3.5);
}

namespace order_chip_paint {

QFont font(const QWidget* context) {
    return ctx::font(context, responsive(context).isWide() ? TextRole::labelMedium : TextRole::labelSmall);
}

QSizeF size(const OrderChipLook& look, const QFont& font) {
    const QMarginsF pad = look.paddingOrDefault();
    const double icon = look.icon.isEmpty() ? 0 : look.iconSize + kIconGap;
    const double text = QFontMetricsF(font).horizontalAdvance(look.label);
    const double height = std::max(lineHeightOf(font), look.icon.isEmpty() ? 0.0 : look.iconSize);
    return QSizeF(std::ceil(pad.left() + icon + text + pad.right()), std::ceil(pad.top() + height + pad.bottom()));
}

void paint(QPainter& p, const QRectF& rect, const OrderChipLook& look, const QFont& baseFont, bool dark, bool rtl) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(rect, kRadius, kRadius);
    p.fillPath(box, look.fill(dark));
    const QMarginsF pad = look.paddingOrDefault();
    QRectF content = rect.marginsRemoved(pad);
    if (!look.icon.isEmpty()) {
        const double x = rtl ? content.right() - look.iconSize : content.left();
        KitIcons::paint(p, QRectF(x, content.center().y() - look.iconSize / 2, look.iconSize, look.iconSize), look.icon,
                        look.colors.foreground);
        if (rtl) content.setRight(content.right() - look.iconSize - kIconGap);
        else content.setLeft(content.left() + look.iconSize + kIconGap);
    }
    QFont font = baseFont;
    const double natural = QFontMetricsF(font).horizontalAdvance(look.label);
    // An empty label is left out, as its zero width would become the divisor below.
    if (natural > content.width() && natural > 0) {
        // A 16 px label 100 wide in 90 gets floor(0.9 × 16) = 14 px; in 50 the ratio stops at
        // 0.75, giving 12 px, and the elision takes the rest. The base font must be sized in
        // pixels, since pixelSize() is -1 for a point-sized one.
        font.setPixelSize(std::max(1, int(std::floor(std::max(kMinShrink, content.width() / natural) * baseFont.pixelSize()))));
    }
    const QFontMetricsF metrics(font);
    p.setFont(font);
    // On a widget the ink is measured against the theme's surface; on another device, such as a
    // pixmap, plain black or white stands in.
    const auto* surface = dynamic_cast<const QWidget*>(p.device());
    p.setPen(look.ink(dark, surface ? ctx::colorScheme(surface).surface : (dark ? QColor(Qt::black) : QColor(Qt::white))));
    // AlignAbsolute stops Qt from mirroring left and right for right-to-left text, as the side is
    // already chosen here.
    QTextOption option(Qt::AlignVCenter | Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(content, metrics.elidedText(look.label, Qt::ElideRight, content.width() + 0.5), option);
    p.restore();
}

}  // namespace order_chip_paint

OrderChip::OrderChip(OrderChipLook look, QWidget* parent) : QWidget(parent), look_(std::move(look)) {
    setObjectName(QStringLiteral("orderChip"));
    // Maximum lets a layout squeeze the chip below its hint but not stretch it beyond.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setSpacing(int(kIconGap));
    glyph_ = new KitGlyph(QString(), look_.iconSize, {}, this);
    text_ = new KitText(QString(), TextRole::labelSmall, this);
    text_->setObjectName(QStringLiteral("orderChipLabel"));
    text_->setLineHeight(kLineHeight);
    text_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(glyph_, 0, Qt::AlignVCenter);
    row->addWidget(text_, 1, Qt::AlignVCenter);
    ThemeFollower::install(this, [this] { restyle(); });
}

void OrderChip::setLook(OrderChipLook look) {
    if (look == look_) return;
    look_ = std::move(look);
    restyle();
}

QColor OrderChip::fillColor() const { return look_.fill(ctx::isDark(this)); }

void OrderChip::restyle() {
    const QMarginsF pad = look_.paddingOrDefault();
    layout()->setContentsMargins(int(std::round(pad.left())), int(std::round(pad.top())), int(std::round(pad.right())),
                                 int(std::round(pad.bottom())));
    // A copy for the lambda below, which then needs no pointer back to the chip.
    const ChipColors colors = look_.colors;
    glyph_->setVisible(!look_.icon.isEmpty());
    glyph_->setFixedSize(int(std::ceil(look_.iconSize)), int(std::ceil(look_.iconSize)));
    glyph_->setGlyph(look_.icon, [colors](const QWidget*) { return colors.foreground; });
    text_->setRole(responsive(this).isWide() ? TextRole::labelMedium : TextRole::labelSmall);
    text_->setFontSize(0);
    text_->setColor(look_.ink(ctx::isDark(this), ctx::colorScheme(this).surface));
    text_->setText(look_.label);
    updateGeometry();
    fitLabel();
    update();
}

// Measuring starts from the role's own size, so the label grows back when the chip widens; without
// the reset, each resize would shrink an already shrunk font. A label that has no width yet keeps
// its size.
void OrderChip::fitLabel() {
    // Shrink the font first (down to 75 %), the label elides only below that.
    text_->setFontSize(0);
    const double base = text_->textFont().pixelSize();
    const double natural = QFontMetricsF(text_->textFont()).horizontalAdvance(text_->shownText());
    const double available = text_->width();
    if (available > 0 && natural > available + 0.5 && base > 0)
        text_->setFontSize(std::floor(std::max(kMinShrink, available / natural) * base));
}

QSize OrderChip::sizeHint() const { return layout()->sizeHint(); }
// Leaves 24 for the label whatever its length: with the default padding and icon, 14 + 18 + 24 =
// 56.
QSize OrderChip::minimumSizeHint() const {
    const QMarginsF pad = look_.paddingOrDefault();
    return QSize(int(pad.left() + pad.right()) + (look_.icon.isEmpty() ? 0 : int(look_.iconSize + kIconGap)) + 24,
                 sizeHint().height());
}

void OrderChip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitLabel();
}

void OrderChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    p.fillPath(box, fillColor());
}
