#pragma once

#include <optional>

#include "features/orders_management/domain/entities/order_pagination_entity.h"
#include "features/orders_management/view/state/orders_enums.h"

// The paging answers of a loaded orders list for the footer of the active dataset.
namespace orders_pages_footer {

// The dataset's own cursor ("all": either cursor); false without a meta.
bool hasMoreForDataset(const OrderPaginationEntity* meta, OrderDataset dataset);
// The dataset's total ("all": both); none without a meta or when unknown.
std::optional<int> totalForDataset(const OrderPaginationEntity* meta, OrderDataset dataset);

}  // namespace orders_pages_footer
