#pragma once

#include <QString>
#include <optional>

#include "features/orders_management/domain/entities/order_entity.h"
#include "features/orders_management/domain/entities/order_response_entity.h"

// One live change of an order or sub-order.
struct OrderRealtimeMessage {
    QString type;       // the server's change type; one containing "delete" is a removal
    QString oldStatus;  // the wire status before the change
    OrderPtr order;     // the changed record in full; none for a removal
    std::optional<int> orderId;
    std::optional<OrderStatusCounts> statusCounts;  // the dataset's new counts; none when absent or empty

    bool isRemoval() const { return type.contains(QLatin1String("delete")); }
    QString describe() const;
};
