#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>

#include "core/networking/paging/paged_async.h"
#include "features/orders_management/domain/entities/driver_entity.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_pagination_entity.h"
#include "features/orders_management/view/state/keyed_list.h"

// A paged list of orders, with the two-cursor page meta of the orders lists.
using OrderList = PagedAsync<OrderPtr, OrderPaginationEntity>;
using DriverList = PagedAsync<DriverEntity>;
// One list per tab key, in the order the tabs were first loaded.
using TabLists = KeyedList<OrderList>;
// Badge counts per tab key; "all" holds the total.
using TabCounts = KeyedList<int>;

QString describeTabCounts(const TabCounts& counts);
QString describeTabLists(const TabLists& lists);

// An order's identity: a main order and a sub-order may share an id.
struct OrderKey {
    int id = 0;
    OrderType type = OrderType::order;
    bool operator==(const OrderKey&) const = default;
};
inline size_t qHash(const OrderKey& key, size_t seed = 0) {
    return ::qHash(key.id, seed) ^ (key.type == OrderType::subOrder ? 0x9e3779b9u : 0u);
}
inline OrderKey keyOf(const OrderEntity& order) { return OrderKey{order.id, order.type}; }
QString orderTypeText(OrderType type);  // "order" or "sub_order"

// The position of the order (id and type) in the items; -1 when it is not there.
qsizetype indexOfOrder(const QList<OrderPtr>& items, int id, OrderType type);
// True when `candidate` was built from an older state of the order than `held`.
bool isOlderCopy(const OrderEntity& candidate, const OrderEntity& held);
// The orders with the first copy of each (type, id) kept, in order.
QList<OrderPtr> dedupeOrders(const QList<OrderPtr>& orders);

// The held orders followed by the page's orders that are not among them (first copy kept) and
// that `skip` lets through.
QList<OrderPtr> appendNewOrders(const QList<OrderPtr>& held, const QList<OrderPtr>& page,
                                const std::function<bool(const OrderKey&)>& skip = {});

// An orders page meta with its has-more flag following its cursors again.
OrderPaginationEntity withCursorsChecked(OrderPaginationEntity meta);
