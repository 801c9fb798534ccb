/*
 * Turns orders into grid columns and rows of ready texts, and paints the cells. buildOrderRows
 * fills cells under the field names that buildOrderColumns declares, and the delegate picks its
 * drawing by the same names, so a renamed field must change in all three places. A row holds plain
 * values alone; the delegate and the total's renderer get back to the order through the lookup
 * they are given, and show plain text or a dash when it finds none.
 */
#include "features/orders_management/view/widgets/table/orders_data_table.h"

#include <QAbstractProxyModel>
#include <QFontMetricsF>
#include <QPainter>

#include "core/helpers/money.h"
#include "features/orders_management/view/utils/order_chip_styles.h"
#include "features/orders_management/view/utils/order_format.h"
#include "features/orders_management/view/utils/order_method_labels.h"
#include "features/orders_management/view/widgets/shared/order_chip.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/display/sar_price.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/kit_icons.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/display/missing_value.h"

namespace {

const QString kDash = missing_value::text();
constexpr double kCellPad = 8;

// Blank text counts as missing, but other text comes back untrimmed: "  " gives the dash, " Ali"
// keeps its space.
QString orDash(const QString& text) { return text.trimmed().isEmpty() ? kDash : text; }

// The driver's name may be a plain string or an object, which localizedMap turns into one text. A
// missing driver, a name of another kind and a blank result all end as the dash.
QString driverName(const OrderEntity& order) {
    const SubOrderDetails* sub = order.subDetails();
    if (!sub || !sub->driver) return kDash;
    const QJsonValue name = sub->driver->value(QLatin1String("name"));
    if (name.isString()) return orDash(name.toString());
    if (name.isObject()) {
        const QJsonObject map = name.toObject();
        return orDash(order_format::localizedMap(false, std::optional<QJsonObject>(map)));
    }
    return kDash;
}

// Sets what the columns have in common. Sorting and resizing are on by default here;
// buildOrderColumns turns them off again for the two key columns.
GridColumn column(const QString& field, const QString& title, GridColumnType type, double width, double minWidth,
                  const QString& format = {}) {
    GridColumn c;
    c.field = field;
    c.title = title;
    c.type = type;
    c.numberFormat = format;
    c.width = width;
    c.minWidth = minWidth;
    c.readOnly = true;
    c.enableContextMenu = false;
    c.enableSorting = true;
    c.enableDropToResize = true;
    return c;
}

OrderChipLook chipLook(QString label, ChipColors colors, QString icon = {}, std::optional<double> alpha = std::nullopt) {
    OrderChipLook look;
    look.label = std::move(label);
    look.colors = colors;
    look.icon = std::move(icon);
    look.backgroundAlpha = alpha;
    return look;
}

// The chip a cell shows, when its field shows one for the order.
std::optional<OrderChipLook> chipOf(const QString& field, const OrderEntity& order, const QString& cellText, bool arabic) {
    // Null when the order has no main details. Payment and delivery then fall through to no chip,
    // and the delegate draws the cell's dash as plain text; status and type need no details and
    // give a chip for both kinds of order.
    const MainOrderDetails* main = order.mainDetails();
    if (field == u"status") return chipLook(cellText, order_chip_styles::chipColorsForTone(chipToneForStatus(order.status)));
    if (field == u"type") return chipLook(cellText, order_chip_styles::kindColors(order), {}, 0.1);
    if (field == u"payment" && main) {
        // The comparison ignores case and outer spaces, so " VISA " gets the card icon; any other
        // method gets the cash icon.
        const bool card = main->paymentMethod.trimmed().compare(u"visa", Qt::CaseInsensitive) == 0;
        return chipLook(order_method_labels::paymentMethodLabel(arabic, main->paymentMethod, true),
                        order_chip_styles::paymentColors(main->paymentMethod),
                        card ? QStringLiteral("credit-card") : QStringLiteral("cash"), 0.1);
    }
    if (field == u"delivery" && main && main->shippingMethod)
        return chipLook(order_method_labels::shippingMethodLabel(arabic, main->shippingMethod, true),
                        order_chip_styles::deliveryColors(main->shippingMethod), QStringLiteral("truck-delivery"), 0.1);
    return std::nullopt;
}

// Works out the physical side itself: leading is right in a right-to-left layout and left
// otherwise, trailing the reverse. AlignAbsolute then stops Qt from mirroring the result a second
// time. With ltrRun the text reads left to right but still stands on the layout's side, as a
// reference or a number needs.
QTextOption lineOption(bool rtl, bool ltrRun, Qt::Alignment side = Qt::AlignLeading) {
    Qt::Alignment align = side == Qt::AlignTrailing ? (rtl ? Qt::AlignLeft : Qt::AlignRight) : (rtl ? Qt::AlignRight : Qt::AlignLeft);
    QTextOption option(align | Qt::AlignVCenter | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(ltrRun || !rtl ? Qt::LeftToRight : Qt::RightToLeft);
    return option;
}

}  // namespace

// Order 7 and sub-order 7 give "7:order" and "7:subOrder". The map and its lookups must both build
// their keys here, or rows no longer find their orders.
QString orderRowKey(int id, const QString& typeName) { return QString::number(id) + QLatin1Char(':') + typeName; }

QString orderTypeName(OrderType type) { return type == OrderType::subOrder ? QStringLiteral("subOrder") : QStringLiteral("order"); }

GridColumns buildOrderColumns(const QWidget* context, const std::optional<OrderConfigEntity>& config, OrderOfRow itemOf) {
    (void)config;
    const bool ar = ctx::isAr(context);
    const auto t = [ar](const char16_t* en, const char16_t* arabic) { return ar ? QString::fromUtf16(arabic) : QString::fromUtf16(en); };
    GridColumn id = column(QStringLiteral("_id"), QStringLiteral("_id"), GridColumnType::number, 0, 0, QStringLiteral("#,###"));
    GridColumn type = column(QStringLiteral("_type"), QStringLiteral("_type"), GridColumnType::text, 0, 0);
    // The keys are for looking up a row's order, not for the reader, so the user can neither sort
    // by them nor resize them.
    for (GridColumn* hidden : {&id, &type}) {
        hidden->hidden = true;
        hidden->enableSorting = false;
        hidden->enableDropToResize = false;
    }
    // The order of this list matters: the renderer below is set by position, and index 10 is
    // "total", counting "_id" as 0. A column put in before it must move that number too.
    GridColumns columns{
        id,
        type,
        column(QStringLiteral("order_id"), t(u"Order ID", u"رقم الطلب"), GridColumnType::text, 140, 110),
        column(QStringLiteral("status"), t(u"Status", u"الحالة"), GridColumnType::text, 140, 100),
        column(QStringLiteral("type"), t(u" Type", u" النوع"), GridColumnType::text, 120, 90),
        column(QStringLiteral("payment"), t(u"Payment Method", u"طريقة الدفع"), GridColumnType::text, 140, 100),
        column(QStringLiteral("delivery"), t(u"Delivery Type", u"نوع التوصيل"), GridColumnType::text, 140, 100),
        column(QStringLiteral("items_count"), t(u"Items", u"العناصر"), GridColumnType::number, 90, 70, QStringLiteral("#,##0")),
        column(QStringLiteral("customer"), t(u"Customer", u"العميل"), GridColumnType::text, 180, 130),
        column(QStringLiteral("date"), t(u"Creation Date", u"تاريخ الإنشاء"), GridColumnType::text, 160, 130),
        column(QStringLiteral("total"), t(u"Total", u"المجموع"), GridColumnType::number, 130, 100, QStringLiteral("#,##0.00")),
        column(QStringLiteral("driver"), t(u"Driver Name", u"اسم السائق"), GridColumnType::text, 140, 110),
        column(QStringLiteral("source"), t(u"Source Location", u"الموقع المصدر"), GridColumnType::text, 150, 110),
        column(QStringLiteral("destination"), t(u"Destination Location", u"الموقع المستلم"), GridColumnType::text, 150, 110),
    };
    // The total shows the order's own text (a sub-order's "—"); the cell keeps the number it sorts by.
    columns[10].renderer = [itemOf](const GridRow& row) {
        // itemOf is captured by value, as the renderer runs long after this function has returned.
        // An order that is not found, or has no main details, shows the dash.
        const OrderPtr order = itemOf ? itemOf(row) : nullptr;
        const MainOrderDetails* main = order ? order->mainDetails() : nullptr;
        return main ? orDash(main->totalPrice) : kDash;
    };
    return columns;
}

GridRows buildOrderRows(const QWidget* context, const QList<OrderPtr>& orders, const std::optional<OrderConfigEntity>& config,
                        const QDateTime& now) {
    const bool ar = ctx::isAr(context);
    GridRows rows;
    rows.reserve(orders.size());
    for (const OrderPtr& order : orders) {
        // Null entries are skipped, so there can be fewer rows than orders; a row's position is no
        // index into the list, and the key cells are what ties the two together.
        if (!order) continue;
        const bool isSub = order->type == OrderType::subOrder;
        const MainOrderDetails* main = order->mainDetails();
        const SubOrderDetails* sub = order->subDetails();
        // Main orders and sub-orders look up their status separately. Without a config there is no
        // definition, and the label has just the order's own localized status and raw status to go
        // by.
        const std::optional<OrderStatusDef> definition = config ? config->statusFor(isSub, order->status) : std::nullopt;
        // Stays 0 when there are no main details or the text does not parse, so such rows sort
        // together with real zero totals. A total of "12.50" becomes 12500000.
        qint64 total = 0;
        if (main)
            if (const std::optional<Money> money = Money::parse(main->totalPrice.trimmed())) total = money->micros();
        GridRow row;
        row.insert(QStringLiteral("_id"), order->id);
        row.insert(QStringLiteral("_type"), orderTypeName(order->type));
        row.insert(QStringLiteral("order_id"), order_format::shownRef(ar, *order));
        row.insert(QStringLiteral("status"), order_format::localizedStatusLabel(ar, definition, order->localizedStatus, order->status));
        row.insert(QStringLiteral("type"), isSub ? (ar ? QStringLiteral("طلب فرعي") : QStringLiteral("Sub Order"))
                                                 : (ar ? QStringLiteral("طلب") : QStringLiteral("Order")));
        // The same label the chip paints, so sorting by the cell's value follows what the reader
        // sees.
        row.insert(QStringLiteral("payment"), main ? orDash(order_method_labels::paymentMethodLabel(ar, main->paymentMethod, true)) : kDash);
        row.insert(QStringLiteral("delivery"), main && main->shippingMethod
                                                   ? orDash(order_method_labels::shippingMethodLabel(ar, main->shippingMethod, true))
                                                   : kDash);
        row.insert(QStringLiteral("items_count"), int(order->items.size()));
        // Without main details there is no customer, and the column shows the driver's name
        // instead; the same name also fills the driver column of a sub-order.
        row.insert(QStringLiteral("customer"), main ? orDash(main->customer.fullName) : driverName(*order));
        row.insert(QStringLiteral("date"), order_format::orderDateTime(ar, order->createdAt, now));
        row.insert(QStringLiteral("total"), qlonglong(total));
        row.insert(QStringLiteral("driver"), sub ? driverName(*order) : kDash);
        row.insert(QStringLiteral("source"), sub ? orDash(sub->source.name.en) : kDash);
        row.insert(QStringLiteral("destination"), sub ? orDash(sub->destination.name.en) : kDash);
        rows.append(std::move(row));
    }
    return rows;
}

OrdersTableCellDelegate::OrdersTableCellDelegate(OrderOfRow itemOf, QObject* parent)
    : QStyledItemDelegate(parent), itemOf_(std::move(itemOf)) {}

void OrdersTableCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    // The index belongs to the proxy the view shows, while rows() is in source order. Reading
    // rows() with the proxy's row would paint another order's data once the table is sorted, hence
    // mapToSource.
    const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model());
    const auto* model = proxy ? qobject_cast<const GridRowModel*>(proxy->sourceModel()) : nullptr;
    const QModelIndex source = proxy ? proxy->mapToSource(index) : QModelIndex();
    const GridColumn* c = model ? model->column(source.column()) : nullptr;
    // A model that is no proxy over a GridRowModel, or a row outside the current rows, gets Qt's
    // standard painting.
    if (!c || source.row() < 0 || source.row() >= model->rows().size()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The row's background (alternate and selected) as the view draws it, without its text.
    QStyleOptionViewItem plain = option;
    initStyleOption(&plain, index);
    // initStyleOption writes the cell's text into the option, so clearing must come after it;
    // otherwise the style would draw the text under the delegate's own.
    plain.text.clear();
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &plain, painter, widget);

    const GridRow& row = model->rows()[source.row()];
    const OrderPtr order = itemOf_ ? itemOf_(row) : nullptr;
    const QString text = gridCellText(*c, row);
    const bool rtl = option.direction == Qt::RightToLeft;
    const bool ar = widget && ctx::isAr(widget);
    const ColorScheme& scheme = ctx::colorScheme(widget);
    // Content keeps 8 free at each side: a cell from 0 to 140 leaves 8 to 132.
    const QRectF cell = QRectF(option.rect).adjusted(kCellPad, 0, -kCellPad, 0);
    // Clip, font, pen and render hint are changed below and would carry over into the next cell.
    // Each branch must reach the restore at the end, so do not return in between.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setClipRect(option.rect);
    QFont small = option.font;
    small.setPixelSize(12);

    // Chips go first. A null order skips this and the three branches after it, which all need the
    // order, and ends in the plain text branch.
    if (const std::optional<OrderChipLook> chip = order ? chipOf(c->field, *order, text, ar) : std::nullopt) {
        OrderChipLook look = *chip;
        look.padding = QMarginsF(8, 4, 8, 4);
        const QFont font = order_chip_paint::font(widget);
        const QSizeF size = order_chip_paint::size(look, font);
        // A chip wider than the cell is cut to the cell's width; a narrower one keeps its size at
        // the start edge. In a cell from 8 to 132, a chip 60 wide starts at 8, or at 72 from right
        // to left.
        const double w = std::min(size.width(), cell.width());
        const double x = rtl ? cell.right() - w : cell.left();
        order_chip_paint::paint(*painter, QRectF(x, cell.center().y() - size.height() / 2, w, size.height()), look, font,
                                ctx::isDark(widget), rtl);
    } else if (c->field == u"order_id" && order) {
        QFont ref = small;
        ref.setWeight(QFont::DemiBold);
        painter->setFont(ref);
        painter->setPen(scheme.primary);
        // The reference runs left to right in both languages, but moves to the right side with the
        // layout.
        painter->drawText(cell, bidi::elided(text, ref, cell.width()), lineOption(rtl, true));
    } else if (c->field == u"date" && order) {
        const QRectF glyph(rtl ? cell.right() - 13 : cell.left(), cell.center().y() - 6.5, 13, 13);
        KitIcons::paint(*painter, glyph, QStringLiteral("calendar"), scheme.outline);
        // The text starts 19 from the edge: 13 for the glyph and a gap of 6, mirrored from right
        // to left. It is elided to this narrower rectangle, not to the cell.
        const QRectF rest = rtl ? cell.adjusted(0, 0, -19, 0) : cell.adjusted(19, 0, 0, 0);
        painter->setFont(small);
        painter->setPen(scheme.onSurface);
        painter->drawText(rest, bidi::elided(text, small, rest.width()), lineOption(rtl, false));
    } else if (c->field == u"total" && order && order->mainDetails()) {
        // The amount and the riyal sign, shrunk to fit the cell.
        QFont amount = option.font;
        // Goes down half a point at a time and ends at 7, so a very long amount can still be wider
        // than the cell. A font sized in pixels reports a point size of -1 and is not shrunk at
        // all.
        while (sar_amount::width(text, amount) > cell.width() && amount.pointSizeF() > 7)
            amount.setPointSizeF(amount.pointSizeF() - 0.5);
        // Amounts stand at the cell's trailing edge.
        sar_amount::paint(*painter, cell, text, amount, scheme.onSurface, rtl ? Qt::AlignLeft : Qt::AlignRight,
                          rtl ? Qt::RightToLeft : Qt::LeftToRight);
    } else {
        // A dash is drawn small and at the leading side even in a number column; real numbers
        // stand at the trailing side and run left to right.
        const bool dash = text == kDash || text.isEmpty();
        painter->setFont(dash ? small : option.font);
        painter->setPen(scheme.onSurface);
        const bool number = c->type == GridColumnType::number && !dash;
        // Elided with the painter's font, so setFont above must come first or the text would be
        // measured in the wrong size.
        painter->drawText(cell, bidi::elided(dash ? kDash : text, painter->font(), cell.width()),
                          lineOption(rtl, number, number ? Qt::AlignTrailing : Qt::AlignLeading));
    }
    painter->restore();
}
