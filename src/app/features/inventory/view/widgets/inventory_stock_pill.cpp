/*
 * Turns a quantity and a low threshold into a status, and the status into a label, a colour and a
 * painted pill. It has two styles: a chip with the quantity, with or without a dot, and a table
 * form with a glowing dot and plain text. sizeHint() and paint() share the fonts and padding
 * constants, and paint() sizes its box by sizeHint(), so the two must change together. The widget
 * wraps one such value and repaints on a theme change or a new pill.
 */
#include "features/inventory/view/widgets/inventory_stock_pill.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "ui_kit/widgets/theme_follower.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"

namespace {

constexpr double kChipPadX = 8;
constexpr double kChipPadY = 4;
constexpr double kChipRadius = 7;
constexpr double kCardDot = 5;
constexpr double kTableDot = 8;
constexpr double kTableGap = 8;

QFont chipFont(const QWidget* context) { return ctx::font(context, TextRole::labelMedium, 500); }
QFont tableFont(const QWidget* context) { return ctx::font(context, TextRole::labelSmall, 600); }

}  // namespace

// A missing quantity counts as 0, while a missing minimum stays unset so that status() falls back
// to the default threshold.
InventoryStockPill InventoryStockPill::fromItem(const InventoryItemEntity& item, bool isTable) {
    return InventoryStockPill{item.quantity.value_or(0), item.minimumQuantity, false, isTable};
}

InventoryStockStatus InventoryStockPill::status() const {
    const qint64 threshold = lowThreshold.value_or(kDefaultLowThreshold);
    // Out of stock is tested first, so zero or negative quantities never count as low. The
    // threshold itself is still low: with 5, a quantity of 5 is low and 6 is in stock. A threshold
    // below 1 turns the low status off.
    if (quantity < 1) return InventoryStockStatus::outOfStock;
    if (threshold >= 1 && quantity <= threshold) return InventoryStockStatus::low;
    return InventoryStockStatus::inStock;
}

QString InventoryStockPill::label(const QWidget* context) const {
    QString text;
    switch (status()) {
    case InventoryStockStatus::outOfStock: text = ctx::tr2(context, QStringLiteral("Out of stock"), QStringLiteral("نفذ المخزون")); break;
    case InventoryStockStatus::low: text = ctx::tr2(context, QStringLiteral("Low"), QStringLiteral("منخفض")); break;
    case InventoryStockStatus::inStock: text = ctx::tr2(context, QStringLiteral("In stock"), QStringLiteral("متوفر")); break;
    }
    if (isTable) return text;
    // The number is wrapped as left-to-right so that it keeps its order inside an Arabic label.
    return text + QStringLiteral(" · ") + bidi::ltr(QString::number(quantity));
}

QColor InventoryStockPill::color(const QWidget* context) const {
    switch (status()) {
    case InventoryStockStatus::outOfStock: return ctx::colorScheme(context).error;
    case InventoryStockStatus::low: return ctx::colors(context).warning;
    case InventoryStockStatus::inStock: return ctx::colorScheme(context).primary;
    }
    // Reached only for a value outside the three cases; it gives the function a result on every
    // path.
    return ctx::colorScheme(context).primary;
}

QSize InventoryStockPill::sizeHint(const QWidget* context) const {
    if (isTable) {
        const QFontMetricsF fm(tableFont(context));
        return QSize(int(std::ceil(kTableDot + kTableGap + fm.horizontalAdvance(label(context)))) + 2,
                     int(std::ceil(std::max(fm.height(), kTableDot + 4))));
    }
    const QFontMetricsF fm(chipFont(context));
    // The 4 is the gap after the dot, and paint() shifts the text by the same kCardDot + 4. For a
    // label 40 wide, the chip is 16 + 9 + 40 + 1 = 66 with a dot and 57 without.
    const double dot = showDot ? kCardDot + 4 : 0;
    return QSize(int(std::ceil(2 * kChipPadX + dot + fm.horizontalAdvance(label(context)))) + 1,
                 int(std::ceil(fm.height() + 2 * kChipPadY)));
}

void InventoryStockPill::paint(QPainter& p, const QRectF& rect, const QWidget* context) const {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx::isRtl(context);
    const QColor tone = color(context);
    const QString text = label(context);
    const QSizeF size = sizeHint(context);
    const double x = rtl ? rect.right() - size.width() : rect.left();
    // The pill keeps its own size instead of filling the rectangle: it sits at the leading edge,
    // centred vertically, so a taller table cell is fine.
    const QRectF box(x, rect.center().y() - size.height() / 2, size.width(), size.height());
    QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);
    if (isTable) {
        const double dotX = rtl ? box.right() - kTableDot - 1 : box.left() + 1;
        const QRectF dot(dotX, box.center().y() - kTableDot / 2, kTableDot, kTableDot);
        p.setPen(Qt::NoPen);
        // Rings go from largest to smallest with rising opacity (0.1, about 0.13, 0.2). They
        // overlap, so the glow grows stronger towards the dot.
        for (int ring = 3; ring >= 1; --ring) {  // the soft glow
            p.setBrush(withAlpha(tone, 0.4 / (ring + 1)));
            p.drawEllipse(dot.adjusted(-ring, -ring, ring, ring));
        }
        p.setBrush(tone);
        p.drawEllipse(dot);
        p.setFont(tableFont(context));
        p.setPen(tone);
        const QRectF textBox = rtl ? QRectF(box.left(), box.top(), box.width() - kTableDot - kTableGap, box.height())
                                   : QRectF(dot.right() + kTableGap, box.top(), box.right() - dot.right() - kTableGap, box.height());
        p.drawText(textBox, text, option);
        // The table style leaves early, so it needs its own restore to balance the save at the
        // top.
        p.restore();
        return;
    }
    QPainterPath pill;
    pill.addRoundedRect(box.adjusted(0.3, 0.3, -0.3, -0.3), kChipRadius, kChipRadius);
    // Only the chip without a dot gets a tinted fill; with a dot, the outline stands alone and the
    // dot carries the full colour.
    if (!showDot) p.fillPath(pill, withAlpha(tone, 0.12));
    p.setPen(QPen(withAlpha(tone, 0.22), 0.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(pill);
    QRectF textBox = box.adjusted(kChipPadX, 0, -kChipPadX, 0);
    if (showDot) {
        const double dotX = rtl ? textBox.right() - kCardDot : textBox.left();
        p.setPen(Qt::NoPen);
        p.setBrush(tone);
        p.drawEllipse(QRectF(dotX, box.center().y() - kCardDot / 2, kCardDot, kCardDot));
        // The text box gives up the dot's width and gap on the side where the dot sits, which is
        // the right in right-to-left layouts.
        textBox = rtl ? textBox.adjusted(0, 0, -(kCardDot + 4), 0) : textBox.adjusted(kCardDot + 4, 0, 0, 0);
    }
    p.setFont(chipFont(context));
    p.setPen(tone);
    p.drawText(textBox, text, option);
    p.restore();
}

InventoryStockPillWidget::InventoryStockPillWidget(InventoryStockPill pill, QWidget* parent)
    : QWidget(parent), pill_(pill) {
    setObjectName(QStringLiteral("inventoryStockPill"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ThemeFollower::install(this, [this] {
        updateGeometry();
        update();
    });
}

// A new quantity can change the label's width, as when 9 becomes 10, so the layout is told as well
// as the painter. The size policy is fixed, so the widget's size follows the hint.
void InventoryStockPillWidget::setPill(InventoryStockPill pill) {
    pill_ = pill;
    updateGeometry();
    update();
}

void InventoryStockPillWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    pill_.paint(p, QRectF(rect()), this);
}
