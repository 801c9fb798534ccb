/*
 * Builds one-line texts for the orders events that carry data, in the form OrdersEvent.name(field:
 * value). Small helpers turn flags, optional values and status counts into words, so an unset
 * field prints as null instead of vanishing. Typed text, filters and orders go through describe
 * functions shared with other code, and larger payloads are cut down to their size. Nothing here
 * changes an event.
 */
#include "features/orders_management/view/state/orders_event.h"

#include <QStringList>

#include "features/orders_management/view/state/dataset_scope.h"
#include "features/orders_management/view/state/operation_flow.h"

namespace {

QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
// An unset value and a value that is literally "null" look the same in the text.
QString text(const std::optional<QString>& value) { return value.value_or(QStringLiteral("null")); }
QString number(const std::optional<int>& value) { return value ? QString::number(*value) : QStringLiteral("null"); }
QString datasetText(const std::optional<OrderDataset>& value) {
    return value ? describeOrderDataset(*value) : QStringLiteral("null");
}
// Prints the pairs in the container's own order: pending 3 and ready 1 can give {pending: 3,
// ready: 1}. A set but empty value gives {}, which tells it apart from an unset one, printed as
// null.
QString counts(const std::optional<OrderStatusCounts>& value) {
    if (!value) return QStringLiteral("null");
    QStringList parts;
    for (auto it = value->cbegin(); it != value->cend(); ++it) parts.append(it.key() + QStringLiteral(": ") + QString::number(it.value()));
    return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

}  // namespace

QString SelectDataset::describe() const {
    return QStringLiteral("OrdersEvent.selectDataset(dataset: %1)").arg(describeOrderDataset(dataset));
}
QString SelectTab::describe() const { return QStringLiteral("OrdersEvent.selectTab(tab: %1)").arg(tab); }
QString SetView::describe() const { return QStringLiteral("OrdersEvent.setView(view: %1)").arg(describeOrderView(view)); }
QString LoadTab::describe() const {
    // The strings go into one arg() call, which fills the markers in a single pass, so a "%3"
    // inside the tab text is not taken for a marker. With no dataset or tab and both flags off the
    // text reads loadTab(dataset: null, tab: null, refresh: false, ignoreQuery: false) after the
    // prefix.
    return QStringLiteral("OrdersEvent.loadTab(dataset: %1, tab: %2, refresh: %3, ignoreQuery: %4)")
        .arg(datasetText(dataset), text(tab), flag(refresh), flag(ignoreQuery));
}
QString LoadMore::describe() const {
    return QStringLiteral("OrdersEvent.loadMore(dataset: %1, tab: %2, ignoreQuery: %3)")
        .arg(datasetText(dataset), text(tab), flag(ignoreQuery));
}
QString SearchOrders::describe() const {
    return QStringLiteral("OrdersEvent.searchOrders(query: %1)").arg(describeTyped(query));
}
QString SeedSearched::describe() const {
    // Of the response only the number of orders is printed, not the orders themselves.
    return QStringLiteral("OrdersEvent.seedSearched(query: %1, response: %2 orders)")
        .arg(describeTyped(query))
        .arg(response.orders.size());
}
QString SetFilters::describe() const {
    return QStringLiteral("OrdersEvent.setFilters(values: %1)").arg(describeFilterValues(values));
}
QString SelectOrder::describe() const {
    return QStringLiteral("OrdersEvent.selectOrder(order: %1)").arg(describeOrder(order));
}
QString LoadOrderDetail::describe() const {
    // The id is turned into a string first because the arg() form with several values takes
    // strings only. The type is printed just as the event holds it.
    return QStringLiteral("OrdersEvent.loadOrderDetail(orderId: %1, orderType: %2, seed: %3)")
        .arg(QString::number(orderId), orderType, describeOrder(seed));
}
// A message may bring only part of these fields, and the text shows which: orderId 7 with pending
// 2 and no old status prints orderId: 7, oldStatus: null, statusCounts: {pending: 2}.
QString RealtimeChanges::describe() const {
    return QStringLiteral("OrdersEvent.realtimeChanges(type: %1, order: %2, orderId: %3, oldStatus: %4, statusCounts: %5)")
        .arg(type, describeOrder(order), number(orderId), text(oldStatus), counts(statusCounts));
}
QString ConfirmAvailability::describe() const {
    // The items appear as a count, so the text stays short for a large order.
    return QStringLiteral("OrdersEvent.confirmAvailability(orderId: %1, availability: %2, items: %3, oldStatus: %4)")
        .arg(QString::number(params.orderId), params.availability, QString::number(params.items.size()), text(oldStatus));
}
QString CreateSubOrders::describe() const {
    // As with the confirmed items, the sub-orders are given by number alone.
    return QStringLiteral("OrdersEvent.createSubOrders(orderId: %1, subOrders: %2, oldStatus: %3)")
        .arg(QString::number(params.orderId), QString::number(params.subOrders.size()), text(oldStatus));
}
QString SetOrderReadyForPickup::describe() const {
    return QStringLiteral("OrdersEvent.setOrderReadyForPickup(orderId: %1, oldStatus: %2)").arg(QString::number(orderId), text(oldStatus));
}
QString SetSubOrderReadyForPickup::describe() const {
    // The event name is what separates this from a main order with the same id.
    return QStringLiteral("OrdersEvent.setSubOrderReadyForPickup(orderId: %1, oldStatus: %2)")
        .arg(QString::number(orderId), text(oldStatus));
}
QString CompleteOrder::describe() const {
    return QStringLiteral("OrdersEvent.completeOrder(orderId: %1, oldStatus: %2)").arg(QString::number(params.orderId), text(oldStatus));
}
QString ResendOtp::describe() const { return QStringLiteral("OrdersEvent.resendOtp(orderId: %1)").arg(orderId); }
QString ReturnOrder::describe() const {
    return QStringLiteral("OrdersEvent.returnOrder(orderId: %1, oldStatus: %2)").arg(QString::number(orderId), text(oldStatus));
}
QString AssignDriver::describe() const {
    // Reads the ids from the request body, the sub-order id under the same key that OrdersBloc
    // uses for its target. A missing key prints 0.
    return QStringLiteral("OrdersEvent.assignDriver(subOrderId: %1, driverId: %2, oldStatus: %3)")
        .arg(QString::number(params.body.value(QStringLiteral("sub_order_id")).toInt()),
             QString::number(params.body.value(QStringLiteral("driver_id")).toInt()), text(oldStatus));
}
QString GetDrivers::describe() const {
    // Shows the event's own search text; when initialize is false, OrdersBloc goes on with its
    // stored query, so the two can differ.
    return QStringLiteral("OrdersEvent.getDrivers(search: %1, initialize: %2)").arg(describeTyped(search), flag(initialize));
}
QString ReceivingLocationsRequested::describe() const {
    return QStringLiteral("OrdersEvent.receivingLocationsRequested(refresh: %1)").arg(flag(refresh));
}
QString DriverCountsRequested::describe() const {
    return QStringLiteral("OrdersEvent.driverCountsRequested(refresh: %1)").arg(flag(refresh));
}
