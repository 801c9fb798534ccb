/*
 * Decodes the answers to order operations and to the detail request, and encodes the former. Both
 * rest on the order mappers but choose the model differently: an update goes through
 * OrderBaseModelMapper, which raises on an unknown "order_type", while a detail answer treats all
 * but "sub_order" as a main order.
 */
#include "features/orders_management/data/models/order_result_models.h"

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;

OrderUpdateResponseModel OrderUpdateResponseModel::fromMap(const QJsonObject& json) {
    return OrderUpdateResponseModelMapper::fromJson(json);
}

OrderUpdateResponseModel OrderUpdateResponseModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "OrderUpdateResponseModel");
    OrderUpdateResponseModel m;
    m.status = r.requireText("status"_L1);
    m.message = wire_json::bilingual(r.requireObject("message"_L1));
    if (const auto order = r.optObject("order"_L1)) m.order = OrderBaseModelMapper::fromJson(*order);
    // Kept raw, whatever the type. A missing key becomes null and not undefined, since toJson
    // would lose an undefined value from its object.
    m.orderStatuses = r.has("order_statuses"_L1) ? r.raw("order_statuses"_L1) : QJsonValue();
    m.subOrderStatuses = r.has("sub_order_statuses"_L1) ? r.raw("sub_order_statuses"_L1) : QJsonValue();
    return m;
}

QJsonObject OrderUpdateResponseModelMapper::toJson(const OrderUpdateResponseModel& m) {
    return QJsonObject{{u"status"_s, m.status},
                       {u"message"_s, m.message.toJson()},
                       {u"order"_s, m.order ? QJsonValue(OrderBaseModelMapper::toJson(*m.order)) : QJsonValue()},
                       {u"order_statuses"_s, m.orderStatuses},
                       {u"sub_order_statuses"_s, m.subOrderStatuses}};
}

OrderDetailResponseModel OrderDetailResponseModel::fromMap(const QJsonObject& json) {
    QJsonObject record = json;
    // The outer object wins as soon as it has the key, even with a null value; "data" is tried
    // only without it.
    if (!json.contains("order_type"_L1)) {
        if (const auto data = JsonModelReader(json, "OrderDetailResponseModel").optObject("data"_L1)) record = *data;
    }
    OrderDetailResponseModel model;
    // A record with no "order_type" also takes the main order path, whose mapper requires that
    // key.
    if (record.value("order_type"_L1) == QJsonValue(u"sub_order"_s)) model.data = SubOrderModelMapper::fromJson(record);
    else model.data = MainOrderModelMapper::fromJson(record);
    return model;
}
