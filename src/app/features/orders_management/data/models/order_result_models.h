#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

#include "core/networking/base_to_json_model.h"
#include "core/networking/bilingual_message.h"
#include "features/orders_management/data/models/order_models.h"

// The answer of every order operation: the server's message and the changed order.
struct OrderUpdateResponseModel {
    QString status;
    BilingualMessage message;
    std::optional<OrderBaseModel> order;
    QJsonValue orderStatuses;     // used only when it is an object of counts
    QJsonValue subOrderStatuses;  // likewise
    bool operator==(const OrderUpdateResponseModel&) const = default;

    static OrderUpdateResponseModel fromMap(const QJsonObject& json);
};

// The answer of the detail request: one order or sub-order.
struct OrderDetailResponseModel : BaseToJsonModel {
    OrderBaseModel data;

    // The record itself, or the one under "data" when it has no "order_type"; "sub_order" decodes
    // as a sub-order, anything else as a main order.
    static OrderDetailResponseModel fromMap(const QJsonObject& json);
};

struct OrderUpdateResponseModelMapper {
    static OrderUpdateResponseModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderUpdateResponseModel& model);
};
