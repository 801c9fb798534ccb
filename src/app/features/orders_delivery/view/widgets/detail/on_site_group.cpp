/*
 * Looks up orders and sub-orders in the two delivery lists of the bloc state. The lookups share
 * one walk, eachRow, which finishes the with-action list before it starts the other. The results
 * are copies, so they stay valid after the state changes but do not follow it. The other functions
 * reduce an order or a group to a count, a key or a string that can be compared.
 */
#include "features/orders_delivery/view/widgets/detail/on_site_group.h"

#include <QSet>
#include <algorithm>

namespace delivery {

namespace {

// Returning false from the visitor ends the whole walk, not just the current list.
template <class Visit>
void eachRow(const OrdersDeliveryState& state, Visit visit) {
    for (const QList<BaseOrder>* list : {&state.ordersWithAction, &state.ordersWithoutAction})
        for (const BaseOrder& row : *list)
            if (!visit(row)) return;
}

}  // namespace

std::optional<Order> listedMainOrder(const OrdersDeliveryState& state, const QString& reference, bool onSiteOnly) {
    std::optional<Order> found;
    eachRow(state, [&](const BaseOrder& row) {
        const auto* order = std::get_if<Order>(&row);
        // get_if gives null for a sub-order group, so the pointer is tested before its fields are
        // read.
        if (order && order->referenceNumber == reference && (!onSiteOnly || order->isOnSiteDelivery())) {
            found = *order;
            return false;
        }
        return true;
    });
    return found;
}

std::optional<Order> resolveOnSiteMain(const OrdersDeliveryState& state) {
    if (!state.selectedOrder) return std::nullopt;
    const ChangedOrder& selected = *state.selectedOrder;
    const auto* order = std::get_if<Order>(&selected);
    const QString reference = order ? order->referenceNumber : std::get<SubOrder>(selected).orderReferenceNumber;
    // The listed copy is preferred to the selected one. A selected sub-order whose parent is not
    // listed as an on-site order gives no result.
    if (std::optional<Order> listed = listedMainOrder(state, reference, true)) return listed;
    if (order && order->isOnSiteDelivery()) return *order;
    return std::nullopt;
}

QList<SubOrder> subOrdersFor(const OrdersDeliveryState& state, const QString& reference) {
    QList<SubOrder> subs;
    QSet<qint64> taken;
    eachRow(state, [&](const BaseOrder& row) {
        const auto* group = std::get_if<SubGroup>(&row);
        if (group && group->referenceNumber == reference)
            for (const SubOrder& sub : group->subOrders)
                if (!taken.contains(sub.id)) {
                    // If sub-order 57 is in both lists, the with-action copy is kept and the later
                    // one is dropped.
                    taken.insert(sub.id);
                    subs.append(sub);
                }
        // The walk goes on to the end, since more than one group can carry this reference.
        return true;
    });
    // Sorting by id makes the result independent of the list in which a sub-order was found.
    std::stable_sort(subs.begin(), subs.end(), [](const SubOrder& a, const SubOrder& b) { return a.id < b.id; });
    return subs;
}

std::optional<ChangedOrder> listedCopyOf(const OrdersDeliveryState& state, const ChangedOrder& item) {
    const ItemKey key = keyOf(item);
    std::optional<ChangedOrder> found;
    eachRow(state, [&](const BaseOrder& row) {
        if (const auto* order = std::get_if<Order>(&row)) {
            if (!key.subOrder && order->id == key.id) found = *order;
        } else if (key.subOrder) {
            for (const SubOrder& sub : std::get<SubGroup>(row).subOrders)
                if (sub.id == key.id) {
                    found = sub;
                    break;
                }
        }
        // The break above leaves only the group's own loop; this ends the walk.
        return !found;
    });
    return found;
}

int completeCount(const QList<SubOrder>& subOrders) {
    return int(std::count_if(subOrders.begin(), subOrders.end(),
                             [](const SubOrder& s) { return s.wireStatus() == OrderStatus::complete; }));
}

bool allComplete(const QList<SubOrder>& subOrders) {
    // Without the first test an empty list would count as complete, because 0 equals 0.
    return !subOrders.isEmpty() && completeCount(subOrders) == subOrders.size();
}

// Without a main order, sub-orders 57 and 58 give "|57:x,58:y", where x and y are their status
// keys. The order of the list matters, so compare signatures of lists sorted alike, as
// subOrdersFor returns them.
QString onSiteSignature(const std::optional<Order>& main, const QList<SubOrder>& subOrders) {
    QString signature = main ? main->statusKey() : QString();
    signature += u'|';
    for (qsizetype i = 0; i < subOrders.size(); ++i) {
        if (i > 0) signature += u',';
        signature += QString::number(subOrders[i].id) + u':' + subOrders[i].statusKey().value_or(QString());
    }
    return signature;
}

ItemKey keyOf(const ChangedOrder& item) {
    if (const auto* order = std::get_if<Order>(&item)) return {false, order->id};
    return {true, std::get<SubOrder>(item).id};
}

}  // namespace delivery
