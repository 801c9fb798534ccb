#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "features/orders_delivery/view/state/orders_delivery_state.h"

// How the detail screens read an on-site order and its sub-orders from the delivery lists.
namespace delivery {

// The first main order listed (with-action list first) under this reference; with `onSiteOnly`
// only an on-site one.
std::optional<Order> listedMainOrder(const OrdersDeliveryState& state, const QString& reference, bool onSiteOnly);
// The on-site main order of the selection: the listed on-site order of its reference (an
// order's own, a sub-order's parent), else the selection itself when it is an on-site order.
std::optional<Order> resolveOnSiteMain(const OrdersDeliveryState& state);
// Every sub-order of the groups under this reference (with-action list first), each id once
// (the first wins), sorted by id.
QList<SubOrder> subOrdersFor(const OrdersDeliveryState& state, const QString& reference);
// The listed copy of an order or sub-order of this kind and id, when listed.
std::optional<ChangedOrder> listedCopyOf(const OrdersDeliveryState& state, const ChangedOrder& item);

int completeCount(const QList<SubOrder>& subOrders);
// Not empty and every sub-order complete.
bool allComplete(const QList<SubOrder>& subOrders);
// The main order's status key, "|", then "id:status" of each sub-order joined by ",".
QString onSiteSignature(const std::optional<Order>& main, const QList<SubOrder>& subOrders);

// Kind and id of an order or sub-order (sub-order 57 and order 57 differ).
struct ItemKey {
    bool subOrder = false;
    qint64 id = 0;
    bool operator==(const ItemKey&) const = default;
};
ItemKey keyOf(const ChangedOrder& item);

}  // namespace delivery
