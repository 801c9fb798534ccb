#pragma once

#include <QString>
#include <optional>

#include "core/networking/paging/page_meta.h"

// The paging state of an orders page: one cursor per dataset. As a PageMeta it has more while
// either dataset has a next cursor, whose next cursor is the orders' one first.
struct OrderPaginationEntity : PageMeta {
    std::optional<QString> ordersNext;
    std::optional<QString> subOrdersNext;
    std::optional<QString> ordersPrev;
    std::optional<QString> subOrdersPrev;
    std::optional<int> ordersTotal;
    std::optional<int> subOrdersTotal;

    static OrderPaginationEntity of(std::optional<QString> ordersNext, std::optional<QString> subOrdersNext,
                                    std::optional<QString> ordersPrev, std::optional<QString> subOrdersPrev,
                                    std::optional<int> ordersTotal, std::optional<int> subOrdersTotal);

    // The orders' total, else the sub-orders'.
    std::optional<int> total() const { return ordersTotal ? ordersTotal : subOrdersTotal; }
    // "orders", "subOrders" or "sub_orders"; none for any other dataset.
    std::optional<QString> cursorFor(const QString& dataset) const;
    bool hasMoreForDataset(const QString& dataset) const { return cursorFor(dataset).has_value(); }
    // As cursorFor; "all" sums the two (none when both are none).
    std::optional<int> totalForDataset(const QString& dataset) const;
    bool operator==(const OrderPaginationEntity&) const = default;
};
