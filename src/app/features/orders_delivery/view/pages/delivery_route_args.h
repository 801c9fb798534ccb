#pragma once

#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// The details route's extra: the order card fills `order`, the sub-order card `subOrder`.
struct OrderDetailsPageArgs {
    std::optional<Order> order;
    std::optional<SubOrder> subOrder;
};

// The on-site route's extra: the on-site order whose sub-orders the page follows.
struct OnSiteOrderDetailsArgs {
    Order order;
};

}  // namespace delivery
