#pragma once

#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// The route argument of the order details page: the order card fills `order`, the sub-order
// card `subOrder`.
struct OrderDetailsPageArgs {
    std::optional<Order> order;
    std::optional<SubOrder> subOrder;
};

// The route argument of the on-site order page.
struct OnSiteOrderDetailsArgs {
    Order order;
};

}  // namespace delivery
