/*
 * Turns one order into a set of boxes and then into pixels. layout() measures the fonts, chips and
 * optional flag and places the boxes; paint() runs it afresh and draws into the result, while
 * heightFor() runs it only to read the height. Positions are worked out left to right and mirrored
 * box by box through placed(), so right-to-left needs no second set of sums. Nothing is kept
 * between calls: theme, language and direction come from the context widget, and the flag from the
 * clock reading passed in. A measured height therefore fits a painted card only if width, form,
 * language and fonts are the same for both.
 */
#include "features/orders_management/view/widgets/list/order_card_painter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "core/constant/count_text.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"

namespace {

// Between neighbours in one run of chips; kRunGap separates the wrapped runs vertically.
constexpr double kChipGap = 6;
constexpr double kRunGap = 4;
constexpr double kFlagAlpha = 0.45;

QFont referenceFont(const QWidget* c, OrderCardPainter::Form form) {
    return ctx::font(c, TextRole::titleSmall, form == OrderCardPainter::Form::compact ? 600 : 0);
}
QFont dateFont(const QWidget* c) { return ctx::font(c, TextRole::bodySmall); }
QFont flagFont(const QWidget* c) { return ctx::font(c, TextRole::labelSmall, 500); }
QFont totalFont(const QWidget* c) { return ctx::font(c, TextRole::titleSmall, 600); }
QFont linkFont(const QWidget* c) { return ctx::font(c, TextRole::labelMedium, 600); }

// Rounded up so that a fractional font height still fits its box: 16.3 gives 17.
double lineOf(const QFont& font) { return std::ceil(QFontMetricsF(font).height()); }

// Mirrors a box placed left to right in `frame` for right-to-left.
QRectF placed(const QRectF& box, const QRectF& frame, bool rtl) {
    if (!rtl) return box;
    // The box keeps its distance from the opposite edge: in a frame from 0 to 100, a box from 10
    // to 30 moves to 70 to 90. QRectF's right() is left plus width, so no pixel correction is
    // needed, as it would be with QRect.
    return QRectF(frame.left() + frame.right() - box.right(), box.top(), box.width(), box.height());
}

// The background alpha stays unset here; the desktop callers fill it in afterwards so that grey
// chips get the same tint as coloured ones.
OrderChipLook neutralChip(const QWidget* c, const QString& label, const QString& icon, double iconSize, bool low) {
    const ColorScheme& scheme = ctx::colorScheme(c);
    return OrderChipLook{label, ChipColors{scheme.outline, low ? scheme.surfaceContainerLow : scheme.surfaceContainerHigh},
                         icon, std::nullopt, QMarginsF(8, 4, 8, 4), iconSize};
}

// Empty for an order without sub-order details and also for a sub-order whose parent is null, so
// callers need only one test.
std::optional<int> parentIdOf(const OrderEntity& order) {
    const SubOrderDetails* sub = order.subDetails();
    if (!sub || !sub->parent) return std::nullopt;
    return sub->parent->id;
}

// layout() measures this string and paint() draws it, trailing space included, so a change here
// affects both. It is empty without main details.
QString totalText(const OrderEntity& order) {
    const MainOrderDetails* main = order.mainDetails();
    return main ? main->totalPrice + QLatin1Char(' ') : QString();
}

QTextOption lineOption(Qt::Alignment align, bool rtl, bool ltrRun = false) {
    // AlignAbsolute stops Qt from swapping left and right in right-to-left text; callers have
    // already picked the physical side, and a second swap would undo their choice.
    QTextOption option(align | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ltrRun ? Qt::LeftToRight : (rtl ? Qt::RightToLeft : Qt::LeftToRight));
    return option;
}

}  // namespace

QString OrderCardPainter::viewDetailsLabel(bool arabic) {
    return arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("View Details");
}

QString OrderCardPainter::itemsLabel(bool arabic, int count, Form form) {
    if (form == Form::compact) return QString::number(count);
    return countText(count, count_nouns::items, arabic);
}

// Desktop order is payment, kind, parent, delivery, items; compact order is status, parent, items.
// The compact kind chip is missing here because layout() places it in the header itself.
std::vector<OrderChipLook> OrderCardPainter::chipsOf(const OrderEntity& order, Form form, const QWidget* c) {
    const bool ar = ctx::isAr(c);
    std::vector<OrderChipLook> chips;
    const MainOrderDetails* main = order.mainDetails();
    const std::optional<int> parentId = parentIdOf(order);
    if (form == Form::desktop) {
        const QMarginsF pad(8, 4, 8, 4);
        const std::optional<double> tint = 0.07;
        if (main) {
            // Any payment method other than "visa" gets the banknote icon.
            const QString icon = main->paymentMethod == u"visa" ? QStringLiteral("credit-card") : QStringLiteral("cash-banknote");
            chips.push_back({order_method_labels::paymentMethodLabel(ar, main->paymentMethod, true),
                             order_chip_styles::paymentColors(main->paymentMethod), icon, tint, pad, 13});
        }
        chips.push_back({order_format::orderKindLabel(ar, order), order_chip_styles::kindColors(order), QStringLiteral("package"),
                         tint, pad, 13});
        if (parentId) {
            OrderChipLook parent = neutralChip(c, order_format::shownParentRef(ar, *parentId), QStringLiteral("hierarchy"), 13, false);
            parent.backgroundAlpha = tint;
            chips.push_back(parent);
        }
        if (main && main->shippingMethod) {
            chips.push_back({order_method_labels::shippingMethodLabel(ar, main->shippingMethod, true),
                             order_chip_styles::deliveryColors(main->shippingMethod), QStringLiteral("truck-delivery"), tint,
                             pad, 13});
        }
        // The number is the count of entries in items, so an empty order still gets its chip, with
        // zero.
        OrderChipLook items = neutralChip(c, itemsLabel(ar, int(order.items.size()), form), QStringLiteral("box"), 13, false);
        items.backgroundAlpha = tint;
        chips.push_back(items);
        return chips;
    }
    const QMarginsF pad(8, 4, 8, 4);
    // The colour follows order.status alone, so a translated status text cannot change it.
    chips.push_back({order_format::localizedStatusLabel(ar, std::nullopt, order.localizedStatus, order.status),
                     order_chip_styles::chipColorsForTone(chipToneForStatus(order.status)), QString(), std::nullopt, pad, 13});
    if (parentId)
        chips.push_back(neutralChip(c, order_format::shownParentRef(ar, *parentId), QStringLiteral("hierarchy"), 13, false));
    chips.push_back(neutralChip(c, itemsLabel(ar, int(order.items.size()), form), QStringLiteral("box"), 15, true));
    return chips;
}

// Works from the top down: the header with tile, texts and flag or kind chip, then the chip row
// beside the total or link. Only the left, top and width of rect steer the content and the
// resulting height; the height of rect affects nothing but the frame box.
OrderCardPainter::Layout OrderCardPainter::layout(const OrderEntity& order, Form form, const QRectF& rect,
                                                  const QWidget* c, const QDateTime& now) {
    const bool ar = ctx::isAr(c);
    const bool rtl = ctx::isRtl(c);
    Layout out;
    // The border is stroked along this path, so half the pen's width falls outside it; the one
    // pixel inset keeps that half inside rect.
    out.frame = rect.adjusted(1, 1, -1, -1);
    const QRectF inner = out.frame.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const QFont refFont = referenceFont(c, form);
    const QFont smallFont = dateFont(c);
    const double refLine = lineOf(refFont);
    const double dateLine = lineOf(smallFont);
    // The taller of the tile and the two text lines with their gap of 2. Lines of 20 and 16 make
    // 38, so the tile's 40 wins and the texts are centred 1 lower; lines of 24 and 18 make 44 and
    // push the chip row down.
    const double headerHeight = std::max(kTile, refLine + 2 + dateLine);

    out.tile = placed(QRectF(inner.left(), inner.top(), kTile, kTile), inner, rtl);
    double textLeft = inner.left() + kTile + 12;
    double endEdge = inner.right();

    if (form == Form::desktop) {
        if (const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(ar, order, now)) {
            const QFont font = flagFont(c);
            const double width = std::ceil(QFontMetricsF(font).horizontalAdvance(flag->label)) + 20;
            const double height = lineOf(font) + 8;
            const QRectF box(inner.right() - width, inner.top() + (kTile - height) / 2, width, height);
            out.flag = placed(box, inner, rtl);
            // Taken from the unmirrored box, because the reference is still computed left to right
            // and mirrored afterwards. Using out.flag here would give the wrong edge in
            // right-to-left.
            endEdge = box.left() - 8;
        }
    } else {
        const OrderChipLook type{order_format::orderKindLabel(ar, order), order_chip_styles::kindColors(order),
                                 QStringLiteral("package"), std::nullopt, QMarginsF(8, 4, 8, 4), 15};
        const QSizeF size = order_chip_paint::size(type, order_chip_paint::font(c));
        const QRectF box(inner.right() - size.width(), inner.top() + (kTile - size.height()) / 2, size.width(), size.height());
        out.typeChip = placed(box, inner, rtl);
        // Goes in first, so paint() draws it along with the other chips. The chip row then starts
        // at index 1, which the centring of the link below relies on.
        out.chips.push_back({type, out.typeChip});
        endEdge = box.left() - 8;
    }
    // In a very narrow card the end block can reach past the text's start; zero keeps the width
    // from going negative.
    const double textWidth = std::max(0.0, endEdge - textLeft);
    const double textTop = inner.top() + (headerHeight - (refLine + 2 + dateLine)) / 2;
    out.reference = placed(QRectF(textLeft, textTop, textWidth, refLine), inner, rtl);
    out.calendar = placed(QRectF(textLeft, textTop + refLine + 2 + (dateLine - 12) / 2, 12, 12), inner, rtl);
    // The text starts 16 in: 12 for the calendar icon and 4 between them.
    out.date = placed(QRectF(textLeft + 16, textTop + refLine + 2, std::max(0.0, textWidth - 16), dateLine), inner, rtl);

    // The chip row, wrapping in what the total or the link leaves.
    const double rowTop = inner.top() + headerHeight + (form == Form::desktop ? 20 : 11);
    // Stays zero for a desktop card without main details, which has neither total nor link, and
    // the chips then get the full row.
    double endWidth = 0;
    double endHeight = 0;
    if (form == Form::desktop && order.mainDetails()) {
        const QFont font = totalFont(c);
        const double h = lineOf(font);
        // Text 60.2 wide in a line of 20 comes to 61 + 13.5 + 2 = 76.5, so the extra room grows
        // with the font.
        endWidth = std::ceil(QFontMetricsF(font).horizontalAdvance(totalText(order))) + 0.9 * h * 0.75 + 2;
        endHeight = h;
    } else if (form == Form::compact) {
        const QFont font = linkFont(c);
        endWidth = std::ceil(QFontMetricsF(font).horizontalAdvance(viewDetailsLabel(ar))) + 2;
        endHeight = lineOf(font);
    }
    // The end block narrows every run of chips, not just the one it stands beside.
    const double chipsRight = inner.right() - (endWidth > 0 ? endWidth + 12 : 0);
    const QFont chipFont = order_chip_paint::font(c);
    double x = inner.left();
    double y = rowTop;
    double runHeight = 0;
    double bottom = rowTop;
    for (const OrderChipLook& look : chipsOf(order, form, c)) {
        QSizeF size = order_chip_paint::size(look, chipFont);
        const double available = chipsRight - inner.left();
        // A chip wider than the row is cut to the row: 260 in a row of 200 becomes 200. The floor
        // of 24 keeps some chip visible even when the row has less than that left.
        size.setWidth(std::min(size.width(), std::max(24.0, available)));
        // With 200 available, chips of 80, 90 and 60 start at 0, 86 and 182; the third would end
        // at 242, so it wraps. The first test keeps a chip that already starts a run in place,
        // since wrapping it would only add an empty run.
        if (x > inner.left() && x + size.width() > chipsRight) {
            x = inner.left();
            y += runHeight + kRunGap;
            runHeight = 0;
        }
        out.chips.push_back({look, placed(QRectF(x, y, size.width(), size.height()), inner, rtl)});
        x += size.width() + kChipGap;
        runHeight = std::max(runHeight, size.height());
        bottom = y + runHeight;
    }
    if (endWidth > 0) {
        // Centred on the first run of chips (the compact form's first chip is its type chip).
        const std::size_t firstChip = form == Form::compact ? 1 : 0;
        const double firstRun = out.chips.size() > firstChip ? out.chips[firstChip].rect.height() : endHeight;
        const QRectF box(inner.right() - endWidth, rowTop + (firstRun - endHeight) / 2, endWidth, endHeight);
        if (form == Form::desktop) out.total = placed(box, inner, rtl);
        else out.link = placed(box, inner, rtl);
        bottom = std::max(bottom, box.bottom());
    }
    // bottom is an absolute position, so the card's top is taken off, and the padding and frame
    // inset are added: 200 in a card at 100 gives 200 + 16 + 1 - 100 = 117. Rounding up means the
    // int cast in heightFor() cuts nothing off.
    out.height = std::ceil(bottom + kPadding + 1 - rect.top());
    return out;
}

// A null clock reading will do because the flag only takes width from the header texts and does
// not enter the height. The 1000 is equally free, as layout() derives the height from the content.
int OrderCardPainter::heightFor(const OrderEntity& order, Form form, double width, const QWidget* context) {
    return int(layout(order, form, QRectF(0, 0, width, 1000), context, QDateTime()).height);
}

QRectF OrderCardPainter::flagRect(const OrderEntity& order, const QRectF& rect, const QWidget* context, const QDateTime& now) {
    return flagRect(order, rect, ctx::isAr(context), ctx::isRtl(context), now);
}

QRectF OrderCardPainter::flagRect(const OrderEntity& order, const QRectF& rect, bool arabic, bool rtl, const QDateTime& now) {
    // The pill's width follows its label, so the whole end of the header row, without laying the
    // card out again: a tick stays cheap.
    if (!order_chip_styles::flagForOrder(arabic, order, now)) return {};
    // These are the insets of layout() written out again, so the two must change together. There
    // is no form parameter: the area is that of a desktop card, the form that has a flag.
    const QRectF inner = rect.adjusted(1 + kPadding, 1 + kPadding, -1 - kPadding, -1 - kPadding);
    const QRectF headerEnd(inner.left() + kTile + 12, inner.top(), std::max(0.0, inner.width() - kTile - 12), kTile);
    // The extra 2 on each side take in the antialiased edge of the pill.
    return placed(headerEnd, inner, rtl).adjusted(-2, -2, 2, 2);
}

// Draws from back to front: frame, tile, texts, flag, chips, then total or link. The painter is
// saved first and restored at the end, so pens, fonts and opacity do not leak into the next row.
void OrderCardPainter::paint(QPainter& p, const QRectF& rect, const OrderEntity& order, Form form, bool selected,
                             const QWidget* c, const QDateTime& now, const FlagFade* fade) {
    const bool ar = ctx::isAr(c);
    const bool rtl = ctx::isRtl(c);
    const bool dark = ctx::isDark(c);
    const ColorScheme& scheme = ctx::colorScheme(c);
    const Layout l = layout(order, form, rect, c, now);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Frame.
    QPainterPath frame;
    frame.addRoundedRect(l.frame, kRadius, kRadius);
    if (form == Form::desktop && selected) {
        QColor glow = scheme.primary;
        // From wide and faint to narrow and strong: in the light theme 4.5 wide at 0.05, 3 at
        // 0.067 and 1.5 at 0.1, which add up towards the edge. The card's fill comes afterwards
        // and covers the inner half of the strokes.
        for (int i = 3; i >= 1; --i) {
            glow.setAlphaF(float((dark ? 0.4 : 0.2) / (i + 1)));
            p.setPen(QPen(glow, i * 1.5));
            p.drawPath(frame);
        }
    } else if (form == Form::compact && !dark) {
        QPainterPath shadow;
        shadow.addRoundedRect(l.frame.translated(0, 1), kRadius, kRadius);
        p.fillPath(shadow, QColor(0, 0, 0, 10));
    }
    p.fillPath(frame, form == Form::desktop ? ctx::surfaces(c).elevated() : ctx::surfaces(c).card());
    if (form == Form::desktop && selected) {
        p.setPen(QPen(scheme.primary, 0.7));
    } else if (form == Form::desktop) {
        QColor border = scheme.outlineVariant;
        border.setAlphaF(dark ? 0.9f : 0.4f);
        p.setPen(QPen(border, 0.5));
    } else {
        p.setPen(QPen(scheme.outlineVariant, 0.7));
    }
    p.drawPath(frame);

    // Tile.
    QPainterPath tile;
    tile.addRoundedRect(l.tile, 10, 10);
    QColor tileFill = scheme.primary;
    tileFill.setAlphaF(dark ? 0.22f : 0.1f);
    p.fillPath(tile, tileFill);
    const double glyph = 20;
    KitIcons::paint(p, QRectF(l.tile.center() - QPointF(glyph / 2, glyph / 2), QSizeF(glyph, glyph)),
                    order.mainDetails() ? QStringLiteral("package") : QStringLiteral("package-export"), scheme.primary);

    // Reference and date.
    const QFont refFont = referenceFont(c, form);
    p.setFont(refFont);
    p.setPen(scheme.onSurface);
    const QString reference = QFontMetricsF(refFont).elidedText(order_format::shownRef(ar, order), Qt::ElideRight, l.reference.width());
    // The last argument keeps the reference's characters running left to right even in a
    // right-to-left card, while the alignment still sets it against the right edge.
    p.drawText(l.reference, reference, lineOption(rtl ? Qt::AlignRight : Qt::AlignLeft, rtl, true));
    KitIcons::paint(p, l.calendar, QStringLiteral("calendar"), scheme.onSurfaceVariant);
    const QFont small = dateFont(c);
    p.setFont(small);
    p.setPen(scheme.onSurfaceVariant);
    p.drawText(l.date, QFontMetricsF(small).elidedText(order_format::orderDateTime(ar, order.createdAt, now), Qt::ElideRight, l.date.width()),
               lineOption(rtl ? Qt::AlignRight : Qt::AlignLeft, rtl));

    // Flag.
    if (!l.flag.isEmpty()) {
        // Layout holds only the pill's box, so the flag is looked up again. It has to be with the
        // same clock reading, or the label might not match the width measured for it.
        if (const std::optional<OrderFlag> flag = order_chip_styles::flagForOrder(ar, order, now)) {
            // The dark theme tints with the flag's foreground colour, the light theme with its
            // background colour.
            const auto fillOf = [dark](const OrderFlag& f) {
                QColor fill = dark ? f.colors.foreground : f.colors.background;
                fill.setAlphaF(dark ? 0.22f : float(kFlagAlpha));
                return fill;
            };
            // Without a fade, or when the old flag equals the current one, t is 1 and the blending
            // is skipped.
            const double t = fade && fade->from != *flag ? std::clamp(fade->progress, 0.0, 1.0) : 1.0;
            QColor fill = fillOf(*flag);
            if (t < 1.0) {
                const QColor from = fillOf(fade->from);
                // Alpha is blended like the colour channels: a quarter of the way from 0.2 to 0.6
                // gives 0.3.
                const auto mix = [t](double a, double b) { return float(a + (b - a) * t); };
                fill = QColor::fromRgbF(mix(from.redF(), fill.redF()), mix(from.greenF(), fill.greenF()),
                                        mix(from.blueF(), fill.blueF()), mix(from.alphaF(), fill.alphaF()));
            }
            QPainterPath pill;
            pill.addRoundedRect(l.flag, l.flag.height() / 2, l.flag.height() / 2);
            p.fillPath(pill, fill);
            p.setFont(flagFont(c));
            const qreal opacity = p.opacity();
            if (t < 1.0) {
                // The labels cross over: at t = 0.25 the old one has 0.75 of the opacity and the
                // new one 0.25. Both are scaled by the painter's own opacity, which is put back
                // before the chips are drawn.
                p.setOpacity(opacity * (1.0 - t));
                p.setPen(fade->from.colors.foreground);
                p.drawText(l.flag, fade->from.label, lineOption(Qt::AlignHCenter, rtl));
            }
            p.setOpacity(opacity * t);
            p.setPen(flag->colors.foreground);
            p.drawText(l.flag, flag->label, lineOption(Qt::AlignHCenter, rtl));
            p.setOpacity(opacity);
        }
    }

    // Chips.
    const QFont chipFont = order_chip_paint::font(c);
    for (const Chip& chip : l.chips) order_chip_paint::paint(p, chip.rect, chip.look, chipFont, dark, rtl);

    // Total or link.
    if (!l.total.isEmpty()) {
        // Aligned to the card's end, which is the left side in right-to-left.
        sar_amount::paint(p, l.total, totalText(order), totalFont(c), scheme.onSurface, rtl ? Qt::AlignLeft : Qt::AlignRight,
                          rtl ? Qt::RightToLeft : Qt::LeftToRight);
    }
    // An empty box means layout() did not place that part, so the form need not be tested again
    // here.
    if (!l.link.isEmpty()) {
        p.setFont(linkFont(c));
        p.setPen(scheme.primary);
        p.drawText(l.link, viewDetailsLabel(ar), lineOption(Qt::AlignHCenter, rtl));
    }
    p.restore();
}
