/*
 * Measures and paints an amount with the currency sign beside it, and offers widgets for the sign
 * alone and for the pair. SarPrice takes its size from sar_amount::width() and paints through
 * sar_amount::paint() with the same font and string, so at its hinted size the amount is not
 * elided. Colours that were not given are looked up in the theme at each call and so follow theme
 * changes.
 */
#include "ui_kit/widgets/display/sar_price.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextOption>
#include <cmath>

#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {
const QString kSign = QStringLiteral(":/widgets/images/sar.svg");
}

namespace sar_amount {

double signSize(const QFont& font) {
    // A font sized in points reports a pixelSize() of -1, so the resolved size then comes from
    // QFontInfo. A 20-pixel font gives a sign of 18.
    const int pixels = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    return 0.9 * (pixels > 0 ? pixels : 14);
}

double width(const QString& amount, const QFont& font) {
    const QFontMetricsF fm(font);
    return fm.horizontalAdvance(amount) + fm.horizontalAdvance(QLatin1Char(' ')) + signSize(font);
}

double paint(QPainter& p, const QRectF& box, const QString& amount, const QFont& font, const QColor& color,
             Qt::Alignment alignment, Qt::LayoutDirection direction, bool top) {
    const QFontMetricsF fm(font);
    const bool rtl = direction == Qt::RightToLeft;
    const double sign = signSize(font);
    const double gap = fm.horizontalAdvance(QLatin1Char(' '));
    // The gap and the sign keep their size and only the amount gives way: a box 100 wide with a
    // gap of 4 and a sign of 18 leaves 78 for the text. In a very narrow box the room stops at 0.
    const double room = std::max(0.0, box.width() - gap - sign);
    const QString shown = fm.horizontalAdvance(amount) > room ? fm.elidedText(amount, Qt::ElideRight, room) : amount;
    const double textWidth = fm.horizontalAdvance(shown);
    const double total = textWidth + gap + sign;
    const Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    double x = box.left();
    if (horizontal & Qt::AlignRight) x = box.right() - total;
    else if (horizontal & Qt::AlignHCenter) x = box.center().x() - total / 2;
    const double textY = top ? box.top() : box.center().y() - fm.height() / 2;
    // At the top, the sign is centred on the text line's height; one taller than the line starts
    // at the box's top instead of above it.
    const double signY = top ? box.top() + std::max(0.0, (fm.height() - sign) / 2) : box.center().y() - sign / 2;
    // With x 0, text 40, gap 4 and sign 18, left to right puts the text at 0 and the sign at 44;
    // right to left puts the sign at 0 and the text at 22. The total is 62 both ways.
    const double textX = rtl ? x + sign + gap : x;
    const double signX = rtl ? x : x + textWidth + gap;
    p.save();
    p.setFont(font);
    p.setPen(color);
    // The digits and a minus read left to right in both languages: "-1.25", never "1.25-".
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setTextDirection(Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    p.drawText(QRectF(textX, textY, textWidth + 1, fm.height()), shown, option);
    KitIcons::paintPicture(p, QRectF(signX, signY, sign, sign), kSign, color);
    p.restore();
    return total;
}

}  // namespace sar_amount

SarIcon::SarIcon(double size, std::optional<QColor> color, QWidget* parent)
    : QWidget(parent), size_(size), color_(std::move(color)) {
    setObjectName(QStringLiteral("sarIcon"));
    setFixedSize(sizeHint());
}

QColor SarIcon::color() const { return color_.value_or(ctx::colorScheme(this).onSurface); }

QSize SarIcon::sizeHint() const { return QSize(int(std::ceil(size_)), int(std::ceil(size_))); }

void SarIcon::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    KitIcons::paintPicture(p, QRectF(0, 0, size_, size_), kSign, color());
}

SarPrice::SarPrice(const QString& amount, Style style, const QString& prefix, QWidget* parent)
    : QWidget(parent), amount_(amount), style_(style), prefix_(prefix) {
    setObjectName(QStringLiteral("sarPrice"));
    setAttribute(Qt::WA_TranslucentBackground);
    // A layout keeps the widget at its hint, so the left alignment used in painting has almost no
    // spare width to show, in either direction.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

double SarPrice::fontSize() const {
    if (style_.fontSize) return *style_.fontSize;
    const double size = ctx::textStyle(this, style_.role).size;
    return size > 0 ? size : 14;
}

QColor SarPrice::textColor() const { return style_.color.value_or(ctx::colorScheme(this).onSurface); }

QFont SarPrice::textFont() const { return ctx::font(this, style_.role, style_.weight, fontSize()); }

QSize SarPrice::sizeHint() const {
    const QFont font = textFont();
    const QFontMetricsF fm(font);
    // Prefix and amount are measured as one string, just as they are painted; the extra pixel
    // absorbs rounding.
    return QSize(int(std::ceil(sar_amount::width(prefix_ + amount_, font))) + 1,
                 int(std::ceil(std::max(fm.height(), signSize()))));
}

void SarPrice::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Arabic aligns the row to the top, otherwise centred.
    sar_amount::paint(p, QRectF(rect()), prefix_ + amount_, textFont(), textColor(), Qt::AlignLeft,
                      layoutDirection(), layoutDirection() == Qt::RightToLeft);
}
