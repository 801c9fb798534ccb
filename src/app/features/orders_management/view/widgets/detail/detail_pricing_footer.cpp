/*
 * Shows an order's amounts as a card, either as stacked rows or as cells side by side. The details
 * and items are turned into formatted strings by OrderPricingSummary, and build() passes those to
 * priceRow() or priceCell(), which both draw the amount through amountWithSign(). Nothing computed
 * is stored: setOrder() replaces the inputs and rebuilds, and summary() works the figures out
 * again from the same inputs.
 */
#include "features/orders_management/view/widgets/detail/detail_pricing_footer.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/cards/app_section_card.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/display/sar_price.h"

namespace {

// Returns a function that looks the colour up on the widget it is given, so the choice is made
// once and the scheme is read at use. Emphasis wins over the layout: the total is primary in both,
// while a plain amount is outline when wide and onSurface when compact.
ThemeColor amountColor(bool emphasised, bool wide) {
    return [emphasised, wide](const QWidget* w) {
        const ColorScheme& scheme = ctx::colorScheme(w);
        return emphasised ? scheme.primary : (wide ? scheme.outline : scheme.onSurface);
    };
}

// The amount and 2 (wide) or 4 (compact) later the riyal glyph in the amount's colour, as one
// left-to-right run. `context` gives the glyph its colour (the section is rebuilt on a theme change).
QWidget* amountWithSign(const QWidget* context, const QString& amount, TextRole role, int weight, ThemeColor color,
                        double sign, int gap) {
    auto* holder = new QWidget;
    // Fixed, not inherited: in an Arabic layout the row would otherwise be mirrored and the glyph
    // would land on the other side of the amount.
    holder->setLayoutDirection(Qt::LeftToRight);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(gap);
    auto* text = new KitText(bidi::ltr(amount), role);
    text->setObjectName(QStringLiteral("priceAmount"));
    // A weight of 0 means the text keeps the weight of its role.
    if (weight) text->setWeight(weight);
    text->setColor(color);
    row->addWidget(text);
    // The glyph takes a finished colour and the holder has no parent yet, so the colour is
    // resolved on the section instead.
    auto* glyph = new SarIcon(sign, color(context));
    glyph->setObjectName(QStringLiteral("priceSign"));
    row->addWidget(glyph, 0, Qt::AlignVCenter);
    return holder;
}

// A cell of the wide layout, title above amount. For a plain cell the title is onSurface and the
// amount outline, the reverse of priceRow(); an emphasised cell uses primary for both.
QWidget* priceCell(const QWidget* context, bool arabic, const QString& label, const QString& amount, bool emphasised) {
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("priceCell"));
    auto* column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* title = new KitText(label, TextRole::labelMedium);
    title->setWeight(emphasised ? 600 : 400);
    title->setColor([emphasised](const QWidget* w) {
        return emphasised ? ctx::colorScheme(w).primary : ctx::colorScheme(w).onSurface;
    });
    column->addWidget(title);
    // The holder runs left to right, so a leading alignment would resolve against its direction,
    // not the cell's: the amount takes the cell's leading side explicitly.
    column->addWidget(amountWithSign(context, amount, TextRole::titleSmall, 0, amountColor(emphasised, true), 15, 2), 0,
                      Qt::AlignAbsolute | (arabic ? Qt::AlignRight : Qt::AlignLeft));
    return cell;
}

// A line of the compact layout. The title has the only stretch, so it takes the spare width and
// pushes the amount to the trailing edge.
QWidget* priceRow(const QWidget* context, const QString& label, const QString& amount, bool emphasised) {
    auto* line = new QWidget;
    line->setObjectName(QStringLiteral("priceRow"));
    auto* row = new QHBoxLayout(line);
    // The column adds no spacing of its own, so the gap between two rows is 6 below one plus 6
    // above the next, 12 in all.
    row->setContentsMargins(0, 6, 0, 6);
    auto* title = new KitText(label, TextRole::bodySmall);
    title->setColor([emphasised](const QWidget* w) {
        return emphasised ? ctx::colorScheme(w).primary : ctx::colorScheme(w).outline;
    });
    row->addWidget(title, 1);
    row->addWidget(amountWithSign(context, amount, TextRole::bodySmall, emphasised ? 700 : 500, amountColor(emphasised, false),
                                  13, 4));
    return line;
}

}  // namespace

// Members are set before rebuild(), because the first call already runs build() on them.
DetailPricingFooter::DetailPricingFooter(MainOrderDetails details, QList<OrderItemEntity> items, bool modal, QWidget* parent)
    : DetailSection(parent), details_(std::move(details)), items_(std::move(items)), modal_(modal) {
    setObjectName(QStringLiteral("detailPricingFooter"));
    rebuild();
}

// Both inputs are replaced before the single rebuild, so the card never combines the details of
// one order with the items of another. The modal setting stays as constructed.
void DetailPricingFooter::setOrder(MainOrderDetails details, QList<OrderItemEntity> items) {
    details_ = std::move(details);
    items_ = std::move(items);
    rebuild();
}

// Uses the widget's current language, so the strings match what a build at that moment would show.
OrderPricingSummary DetailPricingFooter::summary() const { return OrderPricingSummary::of(ctx::isAr(this), details_, items_); }

QWidget* DetailPricingFooter::build(bool wide, bool ar) {
    const OrderPricingSummary s = OrderPricingSummary::of(ar, details_, items_);
    const QString subTotal = tr2(ar, u"Sub Total", u"الإجمالي الفرعي");
    const QString discount = tr2(ar, u"Discount", u"الخصم");
    const QString total = tr2(ar, u"Total Price", u"السعر الإجمالي");
    const QString title = tr2(ar, u"Financial Summary", u"الملخص المالي");
    auto* body = new QWidget;
    // The compact card is finished inside this branch; it is also the only one that reads modal_.
    if (!wide) {
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(priceRow(this, subTotal, s.subTotal, false));
        column->addWidget(priceRow(this, s.taxLabel, s.tax, false));
        column->addWidget(priceRow(this, discount, s.discount, false));
        column->addWidget(priceRow(this, total, s.total, true));
        AppSectionCard::TitledOptions options;
        options.tinted = true;
        options.isModal = modal_;
        options.bodyPadding = QMarginsF(16, 0, 16, 16);
        return AppSectionCard::titled(body, title, options);
    }
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    // Equal stretch gives the four cells equal shares of the row, whatever the length of their
    // amounts.
    row->addWidget(priceCell(this, ar, subTotal, s.subTotal, false), 1);
    row->addWidget(priceCell(this, ar, discount, s.discount, false), 1);
    row->addWidget(priceCell(this, ar, s.taxLabel, s.tax, false), 1);
    row->addWidget(priceCell(this, ar, total, s.total, true), 1);
    const QMarginsF padding(24, 10, 24, 10);
    // Tests whether a collapse scope exists, not what it says: a scope reporting false still gets
    // the titled card, since the result is an optional.
    if (AppSectionCollapseScope::collapsedOf(this)) {
        AppSectionCard::TitledOptions options;
        options.tinted = true;
        options.bodyPadding = padding;
        return AppSectionCard::titled(body, title, options);
    }
    AppSectionCard::Options options;
    options.tinted = true;
    // This card has no title to fold it by, so it is kept permanently open.
    options.collapsible = false;
    options.bodyPadding = padding;
    return new AppSectionCard(body, options);
}
