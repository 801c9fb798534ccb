/*
 * Measures and paints an item's codes as icon-and-text lines, both directly through a painter and
 * inside a small widget. The value struct holds the trimmed codes; sizeHint() and paint() use the
 * same font, line height and skipping of empty codes, so a change to one needs the same change in
 * the other. The widget keeps its own struct and forwards size and painting to it.
 */
#include "features/inventory/view/widgets/inventory_identifier_chips.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

#include "ui_kit/theme/color_blend.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/theme_follower.h"

// A missing code becomes an empty string, and trimming makes a code of spaces empty too, so
// isEmpty() treats both alike.
InventoryIdentifierChips InventoryIdentifierChips::of(const InventoryItemEntity& item) {
    return InventoryIdentifierChips{item.sku.value_or(QString()).trimmed(), item.barcode.value_or(QString()).trimmed()};
}

QFont InventoryIdentifierChips::font(const QWidget* context) const {
    QFont f = ctx::font(context, TextRole::labelSmall);
    f.setFamilies({QStringLiteral("monospace")});
    f.setStyleHint(QFont::Monospace);
    return f;
}

QSize InventoryIdentifierChips::sizeHint(const QWidget* context) const {
    // This exit also keeps the height formula valid: with no lines, (lines - 1) * kGap would be
    // negative.
    if (isEmpty()) return QSize(0, 0);
    const QFontMetricsF fm(font(context));
    const double line = std::max(fm.height(), kIcon) + 2;
    double width = 0;
    int lines = 0;
    for (const QString& code : {sku, barcode}) {
        if (code.isEmpty()) continue;
        width = std::max(width, kIcon + 4 + fm.horizontalAdvance(code));
        ++lines;
    }
    // The gap counts only between lines. With a font height of 14, a line is max(14, 12) + 2 = 16,
    // so two codes need 2 * 16 + 4 = 36 and one needs 16.
    return QSize(int(std::ceil(width)) + 2, int(std::ceil(lines * line + (lines - 1) * kGap)));
}

void InventoryIdentifierChips::paint(QPainter& p, const QRectF& rect, const QWidget* context) const {
    if (isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool rtl = ctx::isRtl(context);
    const QColor variant = ctx::colorScheme(context).onSurfaceVariant;
    const QFont f = font(context);
    const QFontMetricsF fm(f);
    const double line = std::max(fm.height(), kIcon) + 2;
    double y = rect.top();
    for (const auto& [code, icon] : {std::pair{sku, QStringLiteral("tag")}, std::pair{barcode, QStringLiteral("barcode")}}) {
        if (code.isEmpty()) continue;
        const double iconX = rtl ? rect.right() - kIcon : rect.left();
        KitIcons::paint(p, QRectF(iconX, y + (line - kIcon) / 2, kIcon, kIcon), icon, withAlpha(variant, 0.8));
        const double textWidth = std::max(0.0, rect.width() - kIcon - 4);
        const QRectF textBox(rtl ? rect.left() : rect.left() + kIcon + 4, y, textWidth, line);
        const double needed = fm.horizontalAdvance(code);
        const QColor ink = withAlpha(variant, 0.7);
        if (needed > textWidth && textWidth > 0) {
            // Fades at its end instead of an ellipsis.
            QLinearGradient fade(rtl ? textBox.topLeft() : textBox.topRight(), rtl ? textBox.topLeft() + QPointF(24, 0)
                                                                                  : textBox.topRight() - QPointF(24, 0));
            fade.setColorAt(0, withAlpha(variant, 0));
            fade.setColorAt(1, ink);
            p.setPen(QPen(QBrush(fade), 1));
        } else {
            p.setPen(ink);
        }
        p.setFont(f);
        QTextOption option(Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft));
        option.setTextDirection(Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        // The inner save limits the clip to this code; without its restore, the next line would be
        // clipped to this line's text box.
        p.save();
        p.setClipRect(textBox);
        p.drawText(textBox, code, option);
        p.restore();
        y += line + kGap;
    }
    p.restore();
}

InventoryIdentifierChipsWidget::InventoryIdentifierChipsWidget(const InventoryItemEntity& item, QWidget* parent)
    : QWidget(parent), chips_(InventoryIdentifierChips::of(item)) {
    setObjectName(QStringLiteral("inventoryIdentifierChips"));
    setAttribute(Qt::WA_TranslucentBackground);
    // Both lines always show: a tight header may not squeeze the barcode line away.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The font comes from the theme, so a change can alter the size as well as the colours; the
    // layout has to be told before the repaint.
    ThemeFollower::install(this, [this] {
        updateGeometry();
        update();
    });
}

void InventoryIdentifierChipsWidget::paintEvent(QPaintEvent*) {
    QPainter p(this);
    chips_.paint(p, QRectF(rect()), this);
}
