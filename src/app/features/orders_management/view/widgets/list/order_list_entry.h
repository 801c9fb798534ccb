#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <variant>

#include "features/orders_management/view/state/order_list.h"

// A day label above the orders created in that day bucket.
struct DayDividerEntry {
    QString label;
    bool operator==(const DayDividerEntry&) const = default;
};
// One order card.
struct OrderCardEntry {
    OrderPtr order;
    bool operator==(const OrderCardEntry&) const = default;
};
// One row of a day-grouped orders list.
using OrderListEntry = std::variant<DayDividerEntry, OrderCardEntry>;

// The orders in their given order, each run of consecutive orders with the same day label
// (orderDayLabel of its creation time) under one divider; the same label further down starts a
// new group.
QList<OrderListEntry> groupOrdersByDay(bool arabic, const QList<OrderPtr>& orders, const QDateTime& now);
