/*
 * Lays out and paints a stock card, and wraps that painting in a widget. heightFor() computes the
 * height that paint() relies on: paint() hangs the name and description from the top of the info
 * area and the codes and price from its bottom, so too small a height would make them overlap.
 * Both use the same font helpers and spacing. The widget adds a live thumbnail child placed by
 * thumbRect(), the same box paint() uses for the picture or placeholder.
 */
#include "features/inventory/view/widgets/inventory_item_card.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <cmath>

#include "features/inventory/view/widgets/inventory_identifier_chips.h"
#include "features/inventory/view/widgets/inventory_stock_pill.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

namespace {


// These font helpers serve both measuring and drawing; a size changed in only one of the two would
// break the height computed for the card.
QFont nameFont(const QWidget* c) { return ctx::font(c, TextRole::titleSmall, 700); }
QFont descriptionFont(const QWidget* c) { return ctx::font(c, TextRole::bodySmall); }
QFont priceFont(const QWidget* c) { return ctx::font(c, TextRole::titleSmall, 700); }

QString nameOf(const InventoryItemEntity& item, const QWidget* c) { return item.name.valueFor(ctx::locale(c)).value_or(QString()); }
QString descriptionOf(const InventoryItemEntity& item, const QWidget* c) {
    return item.description ? item.description->valueFor(ctx::locale(c)).value_or(QString()) : QString();
}

// A missing quantity counts as 0 and so shows as out of stock. The threshold is left unset, so the
// pill's default low threshold applies; the last two values turn the dot on and the table style
// off.
InventoryStockPill cardPill(const InventoryItemEntity& item) {
    return InventoryStockPill{item.quantity.value_or(0), std::nullopt, true, false};
}

// Up to `maxLines` lines of `text` in `width`, the last one elided.
QStringList wrapped(const QString& text, const QFont& font, double width, int maxLines) {
    QStringList lines;
    QTextLayout layout(text, font);
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        // The width must be set before the line's length is read, since setting it is what decides
        // where the line breaks.
        line.setLineWidth(width);
        // The last allowed line takes all the remaining text, not just what fits, so that eliding
        // can show that something was cut. With maxLines 2 this happens when one line is already
        // stored.
        if (lines.size() + 1 == maxLines) {
            lines.append(bidi::elided(text.mid(line.textStart()).simplified(), font, width));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

}  // namespace

// Mirrors the picture to the right side in right-to-left layouts. Painting and the widget's
// thumbnail both take their position from here, which keeps them aligned.
QRectF InventoryItemCard::thumbRect(const QRectF& rect, const QWidget* context) {
    const double x = ctx::isRtl(context) ? rect.right() - kPadding - kThumb : rect.left() + kPadding;
    return QRectF(x, rect.top() + kPadding, kThumb, kThumb);
}

// A description reserves two lines even if it fills only one, so the height doesn't depend on the
// card's width. With name 20, description lines of 16, codes 36 and price 20, info is 20 + 34 + 8
// + 36 = 98 and the card 24 + 98 = 122. With no description or codes, info is 48, the thumbnail's
// 64 wins and the card is 88.
int InventoryItemCard::heightFor(const InventoryItemEntity& item, const QWidget* context) {
    const double name = QFontMetricsF(nameFont(context)).height();
    const double description = descriptionOf(item, context).isEmpty() ? 0 : 2 * QFontMetricsF(descriptionFont(context)).height() + 2;
    const double chips = InventoryIdentifierChips::of(item).sizeHint(context).height();
    const double bottom = std::max(chips, QFontMetricsF(priceFont(context)).height());
    const double info = name + description + 8 + bottom;
    return int(std::ceil(2 * kPadding + std::max(kThumb, info)));
}

void InventoryItemCard::paint(QPainter& p, const QRectF& rect, const InventoryItemEntity& item, const QWidget* context,
                              const QImage& picture) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Set inside the outer save, so it covers everything painted below and ends with the final
    // restore.
    if (!item.isActive) p.setOpacity(0.6);
    const ColorScheme& scheme = ctx::colorScheme(context);
    const bool rtl = ctx::isRtl(context);
    QPainterPath box;
    // The half-pixel inset keeps the 1-wide outline wholly inside the rectangle.
    box.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    p.fillPath(box, ctx::surfaces(context).card());
    p.setPen(QPen(scheme.outlineVariant, 1));
    p.drawPath(box);

    // The picture, or its placeholder.
    const QRectF thumb = thumbRect(rect, context);
    QPainterPath thumbBox;
    thumbBox.addRoundedRect(thumb, 0.15 * kThumb, 0.15 * kThumb);
    p.fillPath(thumbBox, scheme.surfaceBright);
    if (!picture.isNull()) {
        p.save();
        p.setClipPath(thumbBox);
        // Scales the picture to cover the box without distortion and lets the clip cut the excess.
        // A 200 x 100 picture becomes 128 x 64 in the 64 box, losing 32 on each side.
        const QSizeF scaled = QSizeF(picture.size()).scaled(thumb.size(), Qt::KeepAspectRatioByExpanding);
        p.drawImage(QRectF(thumb.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled), picture);
        p.restore();
    } else {
        const double glyph = 0.5 * kThumb;
        KitIcons::paint(p, QRectF(thumb.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)), QStringLiteral("photo"),
                        scheme.onSurfaceVariant);
    }

    // The info area is what the thumbnail leaves, with padding on both sides. In a left-to-right
    // card 360 wide, the thumbnail spans 12 to 76 and the info 88 to 348.
    const double infoLeft = rtl ? rect.left() + kPadding : thumb.right() + kPadding;
    const double infoRight = rtl ? thumb.left() - kPadding : rect.right() - kPadding;
    const QRectF info(infoLeft, rect.top() + kPadding, std::max(0.0, infoRight - infoLeft), rect.height() - 2 * kPadding);
    QTextOption option(Qt::AlignTop | (rtl ? Qt::AlignRight : Qt::AlignLeft));
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setWrapMode(QTextOption::NoWrap);

    // Top row: the name (and description) and the pill at the end.
    const InventoryStockPill pill = cardPill(item);
    const QSizeF pillSize = pill.sizeHint(context);
    const QFontMetricsF nameMetrics(nameFont(context));
    // The pill is centred on the name's line rather than on the whole top row, so a description
    // doesn't move it.
    const QRectF pillRect(rtl ? info.left() : info.right() - pillSize.width(),
                          info.top() + (nameMetrics.height() - pillSize.height()) / 2, pillSize.width(), pillSize.height());
    pill.paint(p, pillRect, context);
    // The name and the description both stop 8 short of the pill, and the width never goes below
    // zero on a very narrow card.
    const double textWidth = std::max(0.0, info.width() - pillSize.width() - 8);
    const double textLeft = rtl ? info.right() - textWidth : info.left();
    p.setFont(nameFont(context));
    p.setPen(scheme.onSurface);
    p.drawText(QRectF(textLeft, info.top(), textWidth, nameMetrics.height()),
               bidi::elided(nameOf(item, context), nameFont(context), textWidth), option);
    const QString description = descriptionOf(item, context);
    if (!description.isEmpty()) {
        const QFont font = descriptionFont(context);
        const double lineHeight = QFontMetricsF(font).height();
        p.setFont(font);
        p.setPen(scheme.onSurfaceVariant);
        double y = info.top() + nameMetrics.height() + 2;
        for (const QString& line : wrapped(description, font, textWidth, 2)) {
            p.drawText(QRectF(textLeft, y, textWidth, lineHeight), line, option);
            y += lineHeight;
        }
    }

    // Bottom row: the identifiers, then the price with tax and the riyal sign.
    const QFont money = priceFont(context);
    const QFontMetricsF moneyMetrics(money);
    const QString amount = item.priceWithTax.text(2);
    // The price is measured first and keeps its full width; the codes get the rest, less a gap of
    // 8, and fade when that is too little.
    const double priceWidth = sar_amount::width(amount, money);
    const double priceTop = info.bottom() - moneyMetrics.height();
    const double priceLeft = rtl ? info.left() : info.right() - priceWidth;
    sar_amount::paint(p, QRectF(priceLeft, priceTop, priceWidth, moneyMetrics.height()), amount, money, scheme.onSurface,
                      Qt::AlignLeft, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    const InventoryIdentifierChips chips = InventoryIdentifierChips::of(item);
    const double chipsHeight = chips.sizeHint(context).height();
    const double chipsWidth = std::max(0.0, info.width() - priceWidth - 8);
    chips.paint(p, QRectF(rtl ? info.right() - chipsWidth : info.left(), info.bottom() - chipsHeight, chipsWidth, chipsHeight),
                context);
    p.restore();
}

InventoryItemCardWidget::InventoryItemCardWidget(InventoryItemEntity item, QWidget* parent)
    : QWidget(parent), item_(std::move(item)) {
    setObjectName(QStringLiteral("inventoryItemCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Reads from item_, because the parameter has already been moved from by this point.
    thumb_ = new ImageThumb(item_.image.value_or(QString()), item_.itemId, InventoryItemCard::kThumb,
                            InventoryItemCard::kThumb, std::nullopt, this);
    thumb_->setObjectName(QStringLiteral("inventoryItemCardThumb"));
    ThemeFollower::install(this, [this] {
        updateGeometry();
        // A change of text direction moves the picture to the other side without any resize event,
        // so the thumbnail is placed here as well as in resizeEvent().
        thumb_->setGeometry(InventoryItemCard::thumbRect(QRectF(rect()), this).toRect());
        update();
    });
}

QSize InventoryItemCardWidget::sizeHint() const { return QSize(360, InventoryItemCard::heightFor(item_, this)); }

void InventoryItemCardWidget::resizeEvent(QResizeEvent*) {
    // No layout manages the thumbnail, so each resize has to place it by hand; in right-to-left
    // its position depends on the card's width.
    thumb_->setGeometry(InventoryItemCard::thumbRect(QRectF(rect()), this).toRect());
}

void InventoryItemCardWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // No picture is passed, so the placeholder is painted here and the thumbnail child is drawn on
    // top of it.
    InventoryItemCard::paint(p, QRectF(rect()), item_, this);
}
