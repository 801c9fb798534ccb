/*
 * Paints one catalog product straight onto a painter, without a widget per card. The caller picks
 * a look with lookFor and passes it to paint, which places picture, texts and price around the
 * rectangle from stepperRect. Positions are worked out left to right and mirrored for
 * right-to-left layouts, except the stepper and price, which have their own right-to-left
 * geometry.
 */
#include "features/point_of_sale/view/widgets/product_card.h"

#include <QPainter>
#include <QStyle>

#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/widgets/pos_paint.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/context_extension.h"

namespace {
// In the dark theme both looks share one background; in the light theme the wide card takes
// onPrimary and the narrow one plain white.
QColor cardBackground(const QWidget* w, ProductCard::Look look) {
    const ColorScheme& scheme = ctx::colorScheme(w);
    if (ctx::isDark(w)) return scheme.surfaceContainer.isValid() ? scheme.surfaceContainer : scheme.surface;
    return look == ProductCard::Look::wide ? scheme.onPrimary : QColor(Qt::white);
}
}  // namespace

ProductCard::Look ProductCard::lookFor(const QWidget* themed, bool isNarrow) {
    return !isNarrow && ctx::deviceSizeWidth(themed) >= 700 ? Look::wide : Look::narrow;
}

// The stepper sits in the bottom trailing corner. In a wide card from 0 to 300 its right edge is
// at 286, and right to left its left edge is at 14. paint uses this same function, so a caller
// that tests taps must pass the same rectangle, look and direction to match what is drawn.
QRectF ProductCard::stepperRect(const QRectF& rect, Look look, bool rtl) {
    const pos::QtyMetrics metrics = pos::QtyMetrics::of(pos::QtyStepperSize::sm);
    const double pad = look == Look::wide ? 14 : 10;
    QRectF box(rect.right() - pad - metrics.width(), rect.bottom() - pad - metrics.height, metrics.width(), metrics.height);
    if (rtl) box.moveLeft(rect.left() + pad);
    return box;
}

void ProductCard::paint(QPainter& p, const QRectF& rect, const PosItemEntity& item, int quantity, Look look,
                        const QWidget* themed) {
    const ColorScheme& scheme = ctx::colorScheme(themed);
    const bool rtl = p.layoutDirection() == Qt::RightToLeft;
    const QString language = ctx::locale(themed);
    const QString name = PosCatalogBloc::displayName(item.name, language);
    // An absent or empty description becomes an empty string, and its line is then skipped below
    // without moving anything else.
    const QString description = item.description && !item.description->isEmpty()
                                    ? PosCatalogBloc::displayName(*item.description, language)
                                    : QString();
    // Mirrors a box within the card when the layout is right to left: in a card 300 wide, a box 60
    // wide at 14 moves to 226. Boxes are also rounded outwards to whole pixels, in both
    // directions.
    auto visual = [&](const QRectF& r) { return QRectF(QStyle::visualRect(p.layoutDirection(), rect.toAlignedRect(), r.toAlignedRect())); };
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = look == Look::wide ? 20 : 14;
    if (look == Look::narrow) p.setPen(QPen(ctx::isDark(themed) ? scheme.outlineVariant : QColor(0xEA, 0xED, 0xF2), 0.6));
    else p.setPen(Qt::NoPen);
    p.setBrush(cardBackground(themed, look));
    // The half-pixel inset keeps the narrow card's 0.6 wide outline inside the rectangle.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

    const QRectF stepper = stepperRect(rect, look, rtl);
    if (look == Look::wide) {
        const double pad = 14;
        // 8 % of the window height within 48 to 80: a window 800 high gives 64, one 1200 high
        // gives 80.
        const double picture = std::clamp(ctx::deviceSizeHeight(themed) * 0.08, 48.0, 80.0);
        pos_paint::pictureBox(p, visual(QRectF(rect.left() + pad, rect.top() + pad, picture, picture)), 10, themed);
        const double textLeft = rect.left() + pad + picture + 10;
        const double textWidth = rect.right() - pad - textLeft;
        const QFont nameFont = ctx::font(themed, TextRole::titleMedium, 800);
        const double nameHeight = QFontMetricsF(nameFont).height();
        pos_paint::textLine(p, visual(QRectF(textLeft, rect.top() + pad, textWidth, nameHeight)), name, nameFont,
                            scheme.onSurface);
        if (!description.isEmpty())
            pos_paint::textLine(p, visual(QRectF(textLeft, rect.top() + pad + nameHeight + 2, textWidth, 18)), description,
                                ctx::font(themed, TextRole::labelMedium), scheme.outline);
        // The price starts under the picture and stops one padding short of the stepper: with the
        // stepper at 200 in a card at 0, it runs from 14 to 186. The right-to-left box is measured
        // from the already mirrored stepper, so it must not go through visual again.
        const QRectF priceBox(rect.left() + pad, stepper.top(), stepper.left() - rect.left() - 2 * pad, stepper.height());
        sar_amount::paint(p, rtl ? QRectF(stepper.right() + pad, stepper.top(), rect.right() - stepper.right() - 2 * pad, stepper.height())
                                : priceBox,
                         item.price.text(2), ctx::font(themed, TextRole::bodyMedium, 600), scheme.primary,
                         rtl ? Qt::AlignRight : Qt::AlignLeft, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    } else {
        const double pad = 10;
        // Centred by height: in a card 110 high the 70 high picture starts 20 below the top.
        pos_paint::pictureBox(p, visual(QRectF(rect.left() + pad, rect.top() + (rect.height() - 70) / 2, 65, 70)), 10, themed);
        const double textLeft = rect.left() + pad + 65 + 12;
        const double textWidth = rect.right() - pad - textLeft;
        const QFont nameFont = ctx::font(themed, TextRole::labelMedium, 700);
        pos_paint::textLine(p, visual(QRectF(textLeft, rect.top() + pad, textWidth, 18)), name, nameFont, scheme.onSurface);
        if (!description.isEmpty())
            pos_paint::textLine(p, visual(QRectF(textLeft, rect.top() + pad + 18, textWidth, 16)), description,
                                ctx::font(themed, TextRole::labelMedium, 500), scheme.outline);
        // Here the price lines up with the name, not the picture. In a card at 0 the text starts
        // at 87 (10 + 65 + 12), so a stepper at 200 leaves 105 for the price after the gap of 8.
        // Right to left, the same widths are taken off the right side.
        const QRectF priceBox = rtl ? QRectF(stepper.right() + 8, stepper.top(), rect.right() - pad - 65 - 12 - stepper.right() - 8, stepper.height())
                                    : QRectF(textLeft, stepper.top(), stepper.left() - 8 - textLeft, stepper.height());
        sar_amount::paint(p, priceBox, item.price.text(2), ctx::font(themed, TextRole::labelSmall, 700), scheme.primary,
                         rtl ? Qt::AlignRight : Qt::AlignLeft, rtl ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // Must use the small size, since stepperRect took its width and height from those metrics.
    pos::QuantityStepper::paint(p, stepper, quantity, pos::QtyStepperSize::sm, themed);
    p.restore();
}
