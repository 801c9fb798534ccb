#pragma once

#include <QString>

#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// One order or sub-order change from the socket.
struct DeliveryRealtimeMessage {
    ChangedOrder order;
    QString type;       // "" when missing
    bool isSubOrder = false;
    QString oldStatus;  // "" when missing
    bool orderWithAction = true;

    bool operator==(const DeliveryRealtimeMessage&) const = default;
    QString describe() const;
};

}  // namespace delivery
