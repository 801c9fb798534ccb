#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "features/orders_delivery/domain/entities/delivery_order.h"

namespace delivery {

// The reply of every driver action and of the wallet hand-over.
struct DriverActionResponse {
    QJsonObject message;  // "en" and "ar" texts shown to the driver
    QString status;
    QJsonObject data;     // empty when absent
    std::optional<int> httpStatus;  // the answer's status code (not on the wire)

    // The message in the language asked for, else the English one; may be empty.
    QString messageText(bool arabic) const;
    bool operator==(const DriverActionResponse&) const = default;
    // Message ("en" and "ar"), status, the keys of data and the status code: data may carry a
    // customer's details or a token.
    QString describe() const;
};
size_t qHash(const DriverActionResponse& response, size_t seed = 0);

// A driver action's reply with the order or sub-order the server returned, when it did.
struct OrderActionResult {
    DriverActionResponse resp;
    std::optional<ChangedOrder> updatedOrder;

    static OrderActionResult messageOnly(DriverActionResponse resp) { return OrderActionResult{std::move(resp), {}}; }
    bool operator==(const OrderActionResult&) const = default;
    QString describe() const;
};

}  // namespace delivery
