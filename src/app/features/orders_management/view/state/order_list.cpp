/*
 * Helpers for paged order lists: merging pages without repeats, finding an order, comparing the
 * age of two copies, repairing page meta and printing lists and counts. Identity is id plus type
 * throughout, so a main order and a sub-order with the same id stay apart.
 */
#include "features/orders_management/view/state/order_list.h"

#include <QSet>
#include <QStringList>

QString describeTabCounts(const TabCounts& counts) {
    QStringList parts;
    for (const auto& [key, value] : counts) parts.append(key + QStringLiteral(": ") + QString::number(value));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString describeTabLists(const TabLists& lists) {
    QStringList parts;
    for (const auto& [key, list] : lists) parts.append(key + QStringLiteral(": ") + list.describe());
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString orderTypeText(OrderType type) {
    return type == OrderType::subOrder ? QStringLiteral("sub_order") : QStringLiteral("order");
}

// Each item is dereferenced unchecked, so the list must hold no null orders.
qsizetype indexOfOrder(const QList<OrderPtr>& items, int id, OrderType type) {
    for (qsizetype i = 0; i < items.size(); ++i) {
        const OrderEntity& order = *items[i];
        if (order.id == id && order.type == type) return i;
    }
    return -1;
}

// Equal times, or a missing time on either side, give false: the candidate counts as older only
// when both times prove it.
bool isOlderCopy(const OrderEntity& candidate, const OrderEntity& held) {
    return candidate.updatedAt.isValid() && held.updatedAt.isValid() && candidate.updatedAt < held.updatedAt;
}

// With nothing held, the merge only has repeats within the list itself to drop.
QList<OrderPtr> dedupeOrders(const QList<OrderPtr>& orders) { return appendNewOrders({}, orders); }

// Both fields are derived again from the two cursors; the orders cursor takes precedence when both
// are set.
OrderPaginationEntity withCursorsChecked(OrderPaginationEntity meta) {
    meta.hasMore = meta.ordersNext.has_value() || meta.subOrdersNext.has_value();
    meta.nextCursor = meta.ordersNext ? meta.ordersNext : meta.subOrdersNext;
    return meta;
}

QList<OrderPtr> appendNewOrders(const QList<OrderPtr>& held, const QList<OrderPtr>& page,
                                const std::function<bool(const OrderKey&)>& skip) {
    // One pass over the held orders against the (short) page.
    QSet<OrderKey> wanted;
    wanted.reserve(page.size());
    for (const OrderPtr& order : page)
        if (order) wanted.insert(keyOf(*order));
    // Only held keys that also occur in the page are collected, which keeps this set no larger
    // than the page.
    QSet<OrderKey> seen;
    if (!wanted.isEmpty())
        for (const OrderPtr& order : held)
            if (wanted.contains(keyOf(*order))) seen.insert(keyOf(*order));
    QList<OrderPtr> items = held;
    items.reserve(held.size() + page.size());
    for (const OrderPtr& order : page) {
        if (!order) continue;
        const OrderKey key = keyOf(*order);
        if (seen.contains(key) || (skip && skip(key))) continue;
        // Recording the key drops later repeats in the same page: held A, B with page B, C, C
        // gives A, B, C.
        seen.insert(key);
        items.append(order);
    }
    return items;
}
