/*
 * Builds the paging state of both datasets in one step and answers by dataset name, giving none
 * for a name it does not know.
 */
#include "features/orders_management/domain/entities/order_pagination_entity.h"

namespace {
bool isSubOrders(const QString& dataset) { return dataset == u"subOrders" || dataset == u"sub_orders"; }
}  // namespace

OrderPaginationEntity OrderPaginationEntity::of(std::optional<QString> ordersNext, std::optional<QString> subOrdersNext,
                                                std::optional<QString> ordersPrev, std::optional<QString> subOrdersPrev,
                                                std::optional<int> ordersTotal, std::optional<int> subOrdersTotal) {
    OrderPaginationEntity entity;
    entity.hasMore = ordersNext.has_value() || subOrdersNext.has_value();
    // Copied before the moves below, which leave the text of both cursors unspecified. With
    // cursors "a" and "b" the result is "a"; with only "b" it is "b".
    entity.nextCursor = ordersNext ? ordersNext : subOrdersNext;
    entity.ordersNext = std::move(ordersNext);
    entity.subOrdersNext = std::move(subOrdersNext);
    entity.ordersPrev = std::move(ordersPrev);
    entity.subOrdersPrev = std::move(subOrdersPrev);
    entity.ordersTotal = ordersTotal;
    entity.subOrdersTotal = subOrdersTotal;
    return entity;
}

std::optional<QString> OrderPaginationEntity::cursorFor(const QString& dataset) const {
    if (dataset == u"orders") return ordersNext;
    if (isSubOrders(dataset)) return subOrdersNext;
    // "all" has no single cursor and ends here, so hasMoreForDataset is false for it; hasMore is
    // the field that covers both datasets.
    return std::nullopt;
}

std::optional<int> OrderPaginationEntity::totalForDataset(const QString& dataset) const {
    if (dataset == u"orders") return ordersTotal;
    if (isSubOrders(dataset)) return subOrdersTotal;
    if (dataset == u"all") {
        if (!ordersTotal && !subOrdersTotal) return std::nullopt;
        // A missing total counts as 0 beside a known one: 12 and none give 12, 12 and 5 give 17.
        return ordersTotal.value_or(0) + subOrdersTotal.value_or(0);
    }
    return std::nullopt;
}
