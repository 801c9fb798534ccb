/*
 * Turns the typed order requests into what is sent: query pairs for a page of orders, JSON objects
 * for the operations. Nested parts build their own JSON, so a split goes from item to draft to the
 * whole request. The describe texts are separate from that path, and the one-time code is masked
 * there.
 */
#include "features/orders_management/domain/entities/order_request_params.h"

#include <QJsonDocument>

#include "core/helpers/secret_mask.h"

namespace {

// 0, false and an empty object are not empty here, so a filter set to one of them is still sent.
bool isEmptyValue(const QJsonValue& value) {
    return value.isNull() || value.isUndefined() || (value.isString() && value.toString().isEmpty()) ||
           (value.isArray() && value.toArray().isEmpty());
}

QJsonArray itemsJson(const QList<OrderItemQuantity>& items) {
    QJsonArray out;
    for (const OrderItemQuantity& item : items) out.append(item.toJson());
    return out;
}

}  // namespace

PageRequest FetchOrdersParams::toPageRequest() const {
    PageFilters query;
    query.append({QStringLiteral("order_type"), type});
    // Each cursor is added on its own, so a request may continue one dataset, both or neither.
    if (ordersCursor) query.append({QStringLiteral("orders_cursor"), *ordersCursor});
    if (subOrdersCursor) query.append({QStringLiteral("sub_orders_cursor"), *subOrdersCursor});
    const QJsonValue statuses = filters.value(QStringLiteral("status"));
    if (statuses.isArray() && !statuses.toArray().isEmpty()) {
        // A list of pending and ready goes out as one text, {"status":["pending","ready"]}, not as
        // repeated keys.
        const QJsonObject wrapped{{QStringLiteral("status"), statuses}};
        query.append({QStringLiteral("status"), QString::fromUtf8(QJsonDocument(wrapped).toJson(QJsonDocument::Compact))});
    }
    for (const auto& [key, value] : filters) {
        // "status" is skipped whatever it holds: a non-empty list was already added above in its
        // wrapped form, and a second pair would repeat it.
        if (key == u"status" || isEmptyValue(value)) continue;
        query.append({key, value});
    }
    return PageRequest{std::nullopt, std::nullopt, std::nullopt, perPage, search, std::move(query)};
}

QString FetchOrdersParams::describe() const {
    return QStringLiteral("FetchOrdersParams(type: %1, ordersCursor: %2, subOrdersCursor: %3, search: %4, filters: %5)")
        .arg(type, ordersCursor.value_or(QStringLiteral("null")), subOrdersCursor.value_or(QStringLiteral("null")), search,
             filters.describe());
}

QString CompleteOrderParams::describe() const {
    return QStringLiteral("CompleteOrderParams(orderId: %1, otp: %2)").arg(orderId).arg(maskSecret(otp));
}

QJsonObject ConfirmAvailabilityParams::toJson() const {
    return QJsonObject{{QStringLiteral("order_id"), orderId},
                       {QStringLiteral("availability"), availability},
                       {QStringLiteral("items"), itemsJson(items)}};
}

QJsonObject SubOrderDraftParams::toJson() const {
    return QJsonObject{{QStringLiteral("responsible_location_id"), responsibleLocationId},
                       {QStringLiteral("receiver_location_id"), receiverLocationId},
                       {QStringLiteral("driver_id"), driverId},
                       {QStringLiteral("items"), itemsJson(items)}};
}

QJsonObject CreateSubOrdersParams::toJson() const {
    QJsonArray drafts;
    for (const SubOrderDraftParams& draft : subOrders) drafts.append(draft.toJson());
    return QJsonObject{{QStringLiteral("order_id"), orderId}, {QStringLiteral("sub_orders"), drafts}};
}
