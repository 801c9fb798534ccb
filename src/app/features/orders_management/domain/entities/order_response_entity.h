#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"
#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_pagination_entity.h"

// Counts by wire status.
using OrderStatusCounts = QMap<QString, int>;

// One page of the orders list: main orders first, then sub-orders.
struct OrderResponseEntity {
    QList<OrderPtr> orders;
    OrderPaginationEntity pagination;
    OrderStatusCounts orderStatusCounts;     // empty when the page had none
    OrderStatusCounts subOrderStatusCounts;
};

// The result of an order operation.
struct OrderUpdateResponseEntity {
    BilingualMessage message;
    OrderPtr order;  // the changed order in full, when sent
    std::optional<OrderStatusCounts> orderStatusCounts;  // none when absent or empty
    std::optional<OrderStatusCounts> subOrderStatusCounts;
};
