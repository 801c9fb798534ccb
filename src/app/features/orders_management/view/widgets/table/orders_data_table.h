#pragma once

#include <QDateTime>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

#include "features/orders_management/domain/entities/order_config_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "ui_kit/widgets/table/grid_column.h"

// The orders table's columns and rows. Each row carries two hidden key cells, "_id" and
// "_type" ("order" or "subOrder"), so a main order and a sub-order of one id never meet.

// "<id>:<type name>", the key of the table's lookup of an order.
QString orderRowKey(int id, const QString& typeName);
// "order" or "subOrder".
QString orderTypeName(OrderType type);

// Finds the order of a row (through its key cells).
using OrderOfRow = std::function<OrderPtr(const GridRow& row)>;

// The 14 columns: the two hidden keys, then "Order ID" … "Destination Location", in the
// titles of the context's language; read-only, without a menu, sortable by their values but
// the keys, resizable.
GridColumns buildOrderColumns(const QWidget* context, const std::optional<OrderConfigEntity>& config, OrderOfRow itemOf);
// One row per order of the page, in order. "total" is the main order's total as a number
// (Money micro-units, 0 when the text is no number; 0 for sub-orders), shown as its text.
GridRows buildOrderRows(const QWidget* context, const QList<OrderPtr>& orders, const std::optional<OrderConfigEntity>& config,
                        const QDateTime& now);

// Paints the table's cells: the reference in the primary colour, status, kind, payment and
// delivery as order chips, the date after a calendar glyph, the total before the riyal sign,
// "—" where an order has no value.
class OrdersTableCellDelegate : public QStyledItemDelegate {
public:
    OrdersTableCellDelegate(OrderOfRow itemOf, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    OrderOfRow itemOf_;
};
