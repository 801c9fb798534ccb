/*
 * Reads and replaces the parts of the orders state. The scope accessors choose one of three
 * dataset scopes, and mapScope and withScope build a changed copy through them, leaving the state
 * they are called on as it was. dataSetCount works out the toggle numbers from the metas of the
 * scopes' "all" tabs, and the describe functions nest into one text.
 */
#include "features/orders_management/view/state/orders_state.h"

namespace {

std::optional<OrderPaginationEntity> allMeta(const DatasetScope& scope) {
    const OrderList list = scope.tabList(QStringLiteral("all"));
    return list.meta();
}

}  // namespace

QString DriversSection::describe() const {
    return QStringLiteral("DriversSection(list: %1, query: %2, assign: %3)")
        .arg(list.describe(), describeTyped(query), assign.describe());
}

QString OrderDetailSection::describe() const {
    return QStringLiteral("OrderDetailSection(order: %1, loading: %2, error: %3)")
        .arg(describeOrder(order), loading ? QStringLiteral("true") : QStringLiteral("false"),
             error ? u'"' + *error + u'"' : QStringLiteral("null"));
}

// The "all" dataset leaves the switch by break, so the final return serves it and also any value
// outside the enum.
const DatasetScope& OrdersState::scopeOf(OrderDataset dataset) const {
    switch (dataset) {
    case OrderDataset::orders: return orders;
    case OrderDataset::subOrders: return subOrders;
    case OrderDataset::all: break;
    }
    return all;
}

// The lookup is written once, in the const overload. The cast only takes off the const that
// as_const put on, because this overload runs on a non-const state.
DatasetScope& OrdersState::scopeOf(OrderDataset dataset) {
    return const_cast<DatasetScope&>(std::as_const(*this).scopeOf(dataset));
}

OrdersState OrdersState::mapScope(const std::function<DatasetScope(DatasetScope)>& change) const {
    return withScope(activeDataset, change(scope()));
}

// Copies the whole state first and then overwrites one scope in the copy; activeDataset stays as
// it was, even when another dataset is replaced.
OrdersState OrdersState::withScope(OrderDataset dataset, DatasetScope scope) const {
    OrdersState next = *this;
    next.scopeOf(dataset) = std::move(scope);
    return next;
}

int OrdersState::dataSetCount(OrderDataset dataset) const {
    const auto allM = allMeta(all);
    const auto ordersM = allMeta(orders);
    const auto subM = allMeta(subOrders);
    // The total from the dataset's own scope wins; the "all" scope's meta stands in while the own
    // one has none.
    auto ordersTotal = [&]() -> std::optional<int> {
        if (ordersM && ordersM->ordersTotal) return ordersM->ordersTotal;
        if (allM && allM->ordersTotal) return allM->ordersTotal;
        return std::nullopt;
    };
    auto subTotal = [&]() -> std::optional<int> {
        if (subM && subM->subOrdersTotal) return subM->subOrdersTotal;
        if (allM && allM->subOrdersTotal) return allM->subOrdersTotal;
        return std::nullopt;
    };
    switch (dataset) {
    case OrderDataset::orders: return ordersTotal().value_or(0);
    case OrderDataset::subOrders: return subTotal().value_or(0);
    // Each half falls back separately: with 12 from the orders scope, no meta in the sub-orders
    // scope and 5 sub-orders in the "all" meta, the result is 17.
    case OrderDataset::all: return ordersTotal().value_or(0) + subTotal().value_or(0);
    }
    return 0;
}

QString OrdersState::describe() const {
    // The nine texts fill %1 to %9 in a single call. Each later arg takes the lowest marker left,
    // so the two sizes must follow in the order %10, %11.
    return QStringLiteral(
               "OrdersState(activeDataset: %1, orders: %2, subOrders: %3, all: %4, drivers: %5, detail: %6, "
               "config: %7, configStatus: %8, resendFlow: %9, receivingLocationSeeds: %10, driverCountSeeds: %11)")
        .arg(describeOrderDataset(activeDataset), orders.describe(), subOrders.describe(), all.describe(),
             drivers.describe(), detail.describe(),
             config ? QStringLiteral("OrderConfigEntity(orderFilters: %1, subOrderFilters: %2)")
                          .arg(config->orderFilters().size())
                          .arg(config->subOrderFilters().size())
                    : QStringLiteral("null"),
             describeSchemaStatus(configStatus), resendFlow.describe())
        .arg(receivingLocationSeeds.size())
        .arg(driverCountSeeds.size());
}
