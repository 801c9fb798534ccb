#pragma once

#include <QString>
#include <optional>

#include "features/orders_management/view/state/orders_state.h"

// Pure functions that merge single order changes into the orders state without reloading lists.
// Lists a change does not touch stay shared with the state they came from.

// Merges one change: `type` holds "sub" for a sub-order and "delete" for a removal; `counts` are
// badge counts of the change's dataset, already per tab. An order leaves every status tab but its
// new one (every tab on removal); a copy older than one the scope holds changes no list.
OrdersState applyOrderChange(const OrdersState& state, const std::optional<QString>& oldStatus, const OrderPtr& order,
                             const std::optional<TabCounts>& counts, const QString& type,
                             std::optional<int> orderId = std::nullopt);
// Replaces the badge counts of the datasets given; the "all" counts become their sum.
OrdersState applyStatusCounts(const OrdersState& state, const std::optional<TabCounts>& orderCounts,
                              const std::optional<TabCounts>& subOrderCounts);
// Every copy of the order in the scope's lists replaced in place, unless the copy is newer.
DatasetScope patchOrderInScope(const DatasetScope& scope, const OrderPtr& order);
