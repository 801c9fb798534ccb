/*
 * Decodes and encodes one page of the orders list, which can arrive in two shapes. OrdersListHook
 * first rewrites either shape into a flat one with a single merged list, and the mappers then
 * decode only that. fromMap runs both steps in this order; calling
 * OrderResponseModelMapper::fromJson on a split page skips the first. Main orders and sub-orders
 * share the merged list and are told apart by each entry's "order_type".
 */
#include "features/orders_management/data/models/order_response_model.h"

#include <QJsonArray>

#include "core/helpers/json_model_reader.h"
#include "features/orders_management/data/models/wire_json.h"

using namespace Qt::StringLiterals;
using wire_json::orNull;

namespace {

// The part under `key` (must be an object when present), or the page itself.
QJsonObject partOf(const QJsonObject& page, QLatin1StringView key) {
    return JsonModelReader(page, "OrdersListHook").optObject(key).value_or(page);
}

// Looks for a cursor in the part's own "pagination" first, then in the page's, so a split page may
// keep its cursors in either place. A null cursor counts as missing and does not stop the search.
QJsonValue cursorOf(const QJsonObject& part, const QJsonObject& page, QLatin1StringView key) {
    const JsonModelReader partReader(part, "OrdersListHook");
    if (const auto pagination = partReader.optObject("pagination"_L1)) {
        const QJsonValue cursor = pagination->value(key);
        if (!cursor.isUndefined() && !cursor.isNull()) return cursor;
    }
    const JsonModelReader pageReader(page, "OrdersListHook");
    if (const auto pagination = pageReader.optObject("pagination"_L1)) {
        const QJsonValue cursor = pagination->value(key);
        if (!cursor.isUndefined() && !cursor.isNull()) return cursor;
    }
    // An empty object, not null, because OrderPaginationModelMapper requires both cursors to be
    // objects. It decodes to a cursor with no total, next or prev.
    return QJsonObject();
}

// Turns anything but an object into null, for example an empty array sent in place of counts,
// which optObject would otherwise reject as the wrong type later on.
QJsonValue countsOf(const QJsonObject& part, QLatin1StringView key) {
    const QJsonValue counts = part.value(key);
    return counts.isObject() ? counts : QJsonValue();
}

}  // namespace

QJsonValue OrdersListHook::beforeDecode(const QJsonValue& value) {
    if (!value.isObject()) return value;
    const QJsonObject page = value.toObject();
    // In a flat page both parts are the page itself. Each is resolved separately, so a page with
    // only "order_info" still has its sub-orders looked up at the top level.
    const QJsonObject orderPart = partOf(page, "order_info"_L1);
    const QJsonObject subOrderPart = partOf(page, "sub_order_info"_L1);

    QJsonArray orders = JsonModelReader(orderPart, "OrdersListHook").optList("orders"_L1).value_or(QJsonArray());
    const QJsonArray subOrders =
        JsonModelReader(subOrderPart, "OrdersListHook").optList("sub_orders"_L1).value_or(QJsonArray());
    // Sub-orders go after all main orders, with no sorting across the two: 2 orders and 3
    // sub-orders give 5 entries, the first 2 being main orders.
    for (const QJsonValue& subOrder : subOrders) orders.append(subOrder);

    // Only these keys survive. A missing "status" or "message" is an undefined value, which
    // QJsonObject does not store, so the key stays absent and the decoder sees it as missing.
    return QJsonObject{{u"status"_s, page.value("status"_L1)},
                       {u"orders"_s, orders},
                       {u"pagination"_s, QJsonObject{{u"orders_cursor"_s, cursorOf(orderPart, page, "orders_cursor"_L1)},
                                                     {u"sub_orders_cursor"_s,
                                                      cursorOf(subOrderPart, page, "sub_orders_cursor"_L1)}}},
                       {u"order_statuses"_s, countsOf(orderPart, "order_statuses"_L1)},
                       {u"sub_order_statuses"_s, countsOf(subOrderPart, "sub_order_statuses"_L1)},
                       {u"message"_s, page.value("message"_L1)}};
}

OrderResponseModel OrderResponseModel::fromMap(const QJsonObject& json) {
    return OrderResponseModelMapper::fromJson(OrdersListHook::beforeDecode(json).toObject());
}

OrderCursorModel OrderCursorModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "OrderCursorModel");
    return OrderCursorModel{r.optInt("total"_L1), r.optText("next"_L1), r.optText("prev"_L1)};
}

QJsonObject OrderCursorModelMapper::toJson(const OrderCursorModel& m) {
    return QJsonObject{{u"total"_s, orNull(m.total)}, {u"next"_s, orNull(m.next)}, {u"prev"_s, orNull(m.prev)}};
}

OrderPaginationModel OrderPaginationModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "OrderPaginationModel");
    return OrderPaginationModel{OrderCursorModelMapper::fromJson(r.requireObject("orders_cursor"_L1)),
                                OrderCursorModelMapper::fromJson(r.requireObject("sub_orders_cursor"_L1))};
}

QJsonObject OrderPaginationModelMapper::toJson(const OrderPaginationModel& m) {
    return QJsonObject{{u"orders_cursor"_s, OrderCursorModelMapper::toJson(m.ordersCursor)},
                       {u"sub_orders_cursor"_s, OrderCursorModelMapper::toJson(m.subOrdersCursor)}};
}

OrderResponseModel OrderResponseModelMapper::fromJson(const QJsonObject& json) {
    const JsonModelReader r(json, "OrderResponseModel");
    OrderResponseModel m;
    m.status = r.requireText("status"_L1);
    // Each entry is decoded by its "order_type", so one of an unknown kind raises in
    // OrderBaseModelMapper.
    m.orders = r.objects("orders"_L1, r.requireList("orders"_L1), &OrderBaseModelMapper::fromJson);
    m.pagination = OrderPaginationModelMapper::fromJson(r.requireObject("pagination"_L1));
    m.orderStatuses = r.optObject("order_statuses"_L1);
    m.subOrderStatuses = r.optObject("sub_order_statuses"_L1);
    m.message = wire_json::bilingual(r.optObject("message"_L1));
    return m;
}

// Writes the merged flat shape; a split page is not restored.
QJsonObject OrderResponseModelMapper::toJson(const OrderResponseModel& m) {
    QJsonArray orders;
    for (const OrderBaseModel& order : m.orders) orders.append(OrderBaseModelMapper::toJson(order));
    return QJsonObject{{u"status"_s, m.status},
                       {u"orders"_s, orders},
                       {u"pagination"_s, OrderPaginationModelMapper::toJson(m.pagination)},
                       {u"order_statuses"_s, orNull(m.orderStatuses)},
                       {u"sub_order_statuses"_s, orNull(m.subOrderStatuses)},
                       {u"message"_s, orNull(m.message)}};
}
