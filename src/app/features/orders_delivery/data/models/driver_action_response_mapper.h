#pragma once

#include <QJsonObject>

#include "core/helpers/ordered_json.h"
#include "features/orders_delivery/domain/entities/driver_action_response.h"

namespace delivery {

// The reply of a driver action: "message" (an object) and "status" required, "data" an object
// or absent.
struct DriverActionResponseMapper {
    static DriverActionResponse fromMap(const QJsonObject& json);
    static OrderedJsonObject toJson(const DriverActionResponse& response);
    // Runs before the fields are read: an object without "data" gets "data": null.
    static QJsonObject dataHook(QJsonObject json);
};

}  // namespace delivery
