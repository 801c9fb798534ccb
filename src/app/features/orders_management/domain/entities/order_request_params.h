#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

#include "core/dynamic_form/models/filter_values.h"
#include "core/networking/paging/page_request.h"

// One page of the orders list.
struct FetchOrdersParams {
    QString type;  // "order", "sub_order" or "all"
    std::optional<QString> ordersCursor;
    std::optional<QString> subOrdersCursor;
    QString search;
    FilterValues filters;  // "status" may hold the current tab's wire statuses
    int perPage = 15;

    // "order_type", the cursors that are set, "status" as the JSON text {"status": [...]} when
    // the list is not empty, then the other filters in order (no null, empty text or empty list;
    // a list under its bare key, which the query writes as key[] per element).
    PageRequest toPageRequest() const;
    QString describe() const;
    bool operator==(const FetchOrdersParams&) const = default;
};

// The available (or moved) quantity of one order line.
struct OrderItemQuantity {
    int itemId = 0;
    int quantity = 0;
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("item_id"), itemId}, {QStringLiteral("quantity"), quantity}}; }
    bool operator==(const OrderItemQuantity&) const = default;
};

// Completes an order with the code the customer gives.
struct CompleteOrderParams {
    int orderId = 0;
    QString otp;  // a one-time code: never in a text form

    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("order_id"), orderId}, {QStringLiteral("otp"), otp}}; }
    QString describe() const;
    bool operator==(const CompleteOrderParams&) const = default;
};

// {"sub_order_id", "driver_id"}, sent as it is.
struct AssignDriverParams {
    QJsonObject body;
    static AssignDriverParams of(int subOrderId, int driverId) {
        return AssignDriverParams{QJsonObject{{QStringLiteral("sub_order_id"), subOrderId}, {QStringLiteral("driver_id"), driverId}}};
    }
    bool operator==(const AssignDriverParams&) const = default;
};

struct ConfirmAvailabilityParams {
    int orderId = 0;
    QString availability;  // "full_available", "partial_available", "not_available"
    QList<OrderItemQuantity> items;

    QJsonObject toJson() const;
    bool operator==(const ConfirmAvailabilityParams&) const = default;
};

struct SubOrderDraftParams {
    int responsibleLocationId = 0;  // prepares it
    int receiverLocationId = 0;     // receives it
    int driverId = 0;
    QList<OrderItemQuantity> items;

    QJsonObject toJson() const;
    bool operator==(const SubOrderDraftParams&) const = default;
};

struct CreateSubOrdersParams {
    int orderId = 0;
    QList<SubOrderDraftParams> subOrders;

    QJsonObject toJson() const;
    bool operator==(const CreateSubOrdersParams&) const = default;
};

// The detail request of one order or sub-order.
struct OrderDetailParams {
    int orderId = 0;
    QString orderType;  // "order" or "sub_order"
    bool operator==(const OrderDetailParams&) const = default;
};
