#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"
#include "features/orders_management/data/models/order_models.h"

// The paging state of one dataset of an orders page.
struct OrderCursorModel {
    std::optional<int> total;
    std::optional<QString> next;
    std::optional<QString> prev;
    bool operator==(const OrderCursorModel&) const = default;
};

struct OrderPaginationModel {
    OrderCursorModel ordersCursor;
    OrderCursorModel subOrdersCursor;
    bool operator==(const OrderPaginationModel&) const = default;
};

// One page of the orders list: main orders first, then sub-orders.
struct OrderResponseModel {
    QString status;
    QList<OrderBaseModel> orders;
    OrderPaginationModel pagination;
    std::optional<QJsonObject> orderStatuses;
    std::optional<QJsonObject> subOrderStatuses;
    std::optional<BilingualMessage> message;
    bool operator==(const OrderResponseModel&) const = default;

    // The page after OrdersListHook.
    static OrderResponseModel fromMap(const QJsonObject& json);
};

// Reduces both shapes of an orders page (flat, or split into "order_info" and "sub_order_info")
// to the one OrderResponseModel decodes. A value that is not an object passes unchanged; parts of
// the wrong type raise JsonReadError.
struct OrdersListHook {
    static QJsonValue beforeDecode(const QJsonValue& value);
};

struct OrderCursorModelMapper {
    static OrderCursorModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderCursorModel& model);
};

struct OrderPaginationModelMapper {
    static OrderPaginationModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderPaginationModel& model);
};

struct OrderResponseModelMapper {
    // Decodes an already normalised page (see OrdersListHook).
    static OrderResponseModel fromJson(const QJsonObject& json);
    static QJsonObject toJson(const OrderResponseModel& model);
};
