/*
 * Converts a driver action's reply between JSON and its model. Reading passes the object through
 * dataHook and takes the fields from that copy; writing puts out message, status and data in that
 * order.
 */
#include "features/orders_delivery/data/models/driver_action_response_mapper.h"

#include "features/orders_delivery/data/models/wire_fields.h"

namespace delivery {

QJsonObject DriverActionResponseMapper::dataHook(QJsonObject json) {
    if (!json.contains(QLatin1String("data"))) json.insert(QStringLiteral("data"), QJsonValue::Null);
    return json;
}

DriverActionResponse DriverActionResponseMapper::fromMap(const QJsonObject& json) {
    const QJsonObject hooked = dataHook(json);
    const wire::Fields f(hooked, "DriverActionResponse");
    DriverActionResponse response;
    response.message = f.object("message");
    response.status = f.text("status");
    // A reply without data ends up with an empty object, so toJson writes it back as {} and not as
    // null.
    response.data = f.optObject("data").value_or(QJsonObject());
    return response;
}

OrderedJsonObject DriverActionResponseMapper::toJson(const DriverActionResponse& response) {
    OrderedJsonObject out;
    out.insert(QStringLiteral("message"), QJsonValue(response.message));
    out.insert(QStringLiteral("status"), response.status);
    out.insert(QStringLiteral("data"), QJsonValue(response.data));
    return out;
}

}  // namespace delivery
