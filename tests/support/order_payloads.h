/*
 * Builds JSON payloads from the bottom up: names, locations and items go into sub-orders, these
 * into main orders, and those into a page or a socket message. The functions keep no state, and
 * most values are constants, so equal arguments give equal payloads that a test can compare
 * against. Ids of nested objects are computed from the parent's id, which lets a test predict
 * them.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// Orders server payloads for tests and benchmarks: main orders, sub-orders, pages and the
// realtime frames that carry them.
namespace order_payloads {

inline QJsonObject names(const QString& en, const QString& ar) {
    return QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("ar"), ar}};
}

// Only the id and the name follow the arguments; the code is the same for each location.
inline QJsonObject location(int id, const QString& en = QStringLiteral("Riyadh Store"),
                            const QString& ar = QStringLiteral("متجر الرياض")) {
    return QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("name"), names(en, ar)}, {QStringLiteral("code"), QStringLiteral("RUH")}};
}

// Amounts are text, while quantities and the tax percentage are numbers. The amounts are constants
// that fit the default quantity of 2: 2 x 57.50 is 115.00, and 100.00 plus 15% is 115.00. Another
// quantity leaves them unchanged.
inline QJsonObject item(int id, int quantity = 2) {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), names(QStringLiteral("Item %1").arg(id), QStringLiteral("صنف %1").arg(id))},
                       {QStringLiteral("quantity"), quantity},
                       {QStringLiteral("available_quantity"), quantity},
                       {QStringLiteral("type"), QStringLiteral("simple")},
                       {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(id)},
                       {QStringLiteral("price"), QStringLiteral("50.00")},
                       {QStringLiteral("total"), QStringLiteral("115.00")},
                       {QStringLiteral("image"), QStringLiteral("https://cdn.example.com/items/%1.png").arg(id)},
                       {QStringLiteral("discount_amount"), QStringLiteral("10.00")},
                       {QStringLiteral("price_incl_tax"), QStringLiteral("57.50")},
                       {QStringLiteral("taxable_amount"), QStringLiteral("100.00")},
                       {QStringLiteral("tax_percent"), 15},
                       {QStringLiteral("sub_total"), QStringLiteral("110.00")},
                       {QStringLiteral("row_total_incl_tax"), QStringLiteral("115.00")}};
}

inline QJsonArray items(int first, int count) {
    QJsonArray out;
    // Ids run upwards from `first`: items(5000, 3) gives 5000, 5001 and 5002. A count of zero or
    // less gives an empty array.
    for (int i = 0; i < count; ++i) out.append(item(first + i));
    return out;
}

// Item ids start at id * 100, so sub-order 51 with 4 items holds 5100 to 5103; more than 100 items
// would run into the ids of sub-order 52. The total quantity is itemCount * 2 because item()
// defaults to 2 pieces, here 8. `status` changes only the raw status, while the localized text
// stays "Processing".
inline QJsonObject subOrder(int id, int itemCount = 4, const QString& status = QStringLiteral("processing")) {
    return QJsonObject{{QStringLiteral("sub_order_id"), id},
                       {QStringLiteral("status"), status},
                       {QStringLiteral("localized_status"), names(QStringLiteral("Processing"), QStringLiteral("قيد التجهيز"))},
                       {QStringLiteral("created_at"), QStringLiteral("2026-03-01T09:15:00.000000Z")},
                       {QStringLiteral("updated_at"), QStringLiteral("2026-03-01T10:15:00.000000Z")},
                       {QStringLiteral("source"), location(3)},
                       {QStringLiteral("destination"), location(4, QStringLiteral("Jeddah Store"), QStringLiteral("متجر جدة"))},
                       {QStringLiteral("order_type"), QStringLiteral("sub_order")},
                       {QStringLiteral("items"), items(id * 100, itemCount)},
                       {QStringLiteral("driver"), QJsonObject{{QStringLiteral("id"), 8}, {QStringLiteral("name"), QStringLiteral("Fahad")}}},
                       {QStringLiteral("waybill_file_link"), QStringLiteral("https://cdn.example.com/waybills/%1.pdf").arg(id)},
                       {QStringLiteral("quantity"), itemCount * 2},
                       {QStringLiteral("qr_data"), QStringLiteral("SUB-%1").arg(id)}};
}

// The amounts are constants that fit the default 8 items: 8 x 115.00 is 920.00, which is also
// 880.00 - 80.00 + 120.00. Another `itemCount` does not change them, and `status` leaves the
// localized text as it is. The timestamps mix forms on purpose of coverage: an offset, a fraction
// of a second and a plain Z.
inline QJsonObject mainOrder(int id, int itemCount = 8, int subOrderCount = 2, const QString& status = QStringLiteral("pending")) {
    QJsonArray subOrders;
    // Order 5 gets sub-orders 50 and 51, unique across orders up to 10 sub-orders each. Their
    // items start at 5000 and 5100, while the order's own start at 5000, so the first sub-order
    // shares item ids with its parent.
    for (int i = 0; i < subOrderCount; ++i) subOrders.append(subOrder(id * 10 + i, 4));
    return QJsonObject{
        {QStringLiteral("order_id"), id},
        {QStringLiteral("status"), status},
        {QStringLiteral("localized_status"), names(QStringLiteral("Pending"), QStringLiteral("قيد الانتظار"))},
        {QStringLiteral("created_at"), QStringLiteral("2026-03-01T08:00:00+03:00")},
        {QStringLiteral("updated_at"), QStringLiteral("2026-03-01T08:30:00.5+03:00")},
        {QStringLiteral("items"), items(id * 1000, itemCount)},
        {QStringLiteral("customer"), QJsonObject{{QStringLiteral("id"), 77},
                                                 {QStringLiteral("full_name"), QStringLiteral("Noura Al-Harbi")},
                                                 {QStringLiteral("phone_number"), QStringLiteral("0551234567")},
                                                 {QStringLiteral("address"), QStringLiteral("King Fahd Rd, Riyadh")}}},
        {QStringLiteral("responsible_location"), location(3)},
        {QStringLiteral("pickup_location"), location(3)},
        {QStringLiteral("payment_method"), QStringLiteral("cod")},
        {QStringLiteral("localized_payment_method"), names(QStringLiteral("Cash on delivery"), QStringLiteral("الدفع عند الاستلام"))},
        {QStringLiteral("localized_shipping_method"), names(QStringLiteral("Home delivery"), QStringLiteral("توصيل للمنزل"))},
        {QStringLiteral("shipping_method"), QStringLiteral("home_delivery")},
        {QStringLiteral("total_price"), QStringLiteral("920.00")},
        {QStringLiteral("sub_total"), QStringLiteral("880.00")},
        {QStringLiteral("discount"), QStringLiteral("80.00")},
        {QStringLiteral("tax"), QStringLiteral("120.00")},
        {QStringLiteral("send_to_pos"), false},
        {QStringLiteral("invoice_file_link"), QStringLiteral("https://cdn.example.com/invoices/%1.pdf").arg(id)},
        {QStringLiteral("delivery_time_slot"), QJsonObject{{QStringLiteral("id"), 2},
                                                           {QStringLiteral("start"), QStringLiteral("10:00")},
                                                           {QStringLiteral("end"), QStringLiteral("12:00")},
                                                           {QStringLiteral("display"), QStringLiteral("10:00 - 12:00")}}},
        {QStringLiteral("sub_orders"), subOrders},
        {QStringLiteral("order_type"), QStringLiteral("order")},
        {QStringLiteral("reference_number"), QStringLiteral("ORD-%1").arg(id)},
        {QStringLiteral("otp"), 4821},
        {QStringLiteral("qr_data"), QStringLiteral("ORD-%1").arg(id)},
        {QStringLiteral("current_status_entry"), QJsonObject{{QStringLiteral("changed_at"), QStringLiteral("2026-03-01T08:20:00Z")}}}};
}

// A flat page: main orders, sub-orders, both cursors and both count objects.
inline QJsonObject flatPage(const QJsonArray& orders, const QJsonArray& subOrders) {
    // Totals and status counts are constants and do not follow the arrays passed in. The two
    // cursors differ: orders have a next page, "c-o-2", while for sub-orders `next` is JSON null.
    // One count is the text "3" among numbers, so a reader has to accept both.
    return QJsonObject{
        {QStringLiteral("status"), QStringLiteral("success")},
        {QStringLiteral("orders"), orders},
        {QStringLiteral("sub_orders"), subOrders},
        {QStringLiteral("pagination"),
         QJsonObject{{QStringLiteral("orders_cursor"), QJsonObject{{QStringLiteral("total"), 40}, {QStringLiteral("next"), QStringLiteral("c-o-2")}}},
                     {QStringLiteral("sub_orders_cursor"), QJsonObject{{QStringLiteral("total"), 12}, {QStringLiteral("next"), QJsonValue()}}}}},
        {QStringLiteral("order_statuses"), QJsonObject{{QStringLiteral("pending"), 4}, {QStringLiteral("processing"), QStringLiteral("3")}}},
        {QStringLiteral("sub_order_statuses"), QJsonObject{{QStringLiteral("processing"), 2}}}};
}

// The page of the speed target: `count` main orders of 8 items, each with two 4-item sub-orders.
inline QByteArray largePageBytes(int count = 15) {
    QJsonArray orders;
    // By default the ids are 1000 to 1014, which makes 120 order items plus 30 nested sub-orders
    // with 120 items of their own. The page's separate list of sub-orders stays empty.
    for (int i = 0; i < count; ++i) orders.append(mainOrder(1000 + i, 8, 2));
    return QJsonDocument(flatPage(orders, {})).toJson(QJsonDocument::Compact);
}

// A payload text with one piece written another way (a form a QJsonObject cannot hold).
inline QString replaced(QString text, const QString& from, const QString& to) { return text.replace(from, to); }

// A socket message: "event", "channel" and the payload as JSON text under "data".
inline QJsonObject frame(const QString& featureType, QJsonObject payload) {
    // The payload is taken by value, so the caller's object is not changed. An existing
    // "feature_type" is overwritten.
    payload.insert(QStringLiteral("feature_type"), featureType);
    // Since "data" is a string and not an object, a reader has to parse twice: first the message,
    // then this text.
    return QJsonObject{{QStringLiteral("event"), QStringLiteral("Illuminate\\Notifications\\Events\\BroadcastNotificationCreated")},
                       {QStringLiteral("channel"), QStringLiteral("private-location.3")},
                       {QStringLiteral("data"), QString::fromUtf8(QJsonDocument(payload).toJson(QJsonDocument::Compact))}};
}

}  // namespace order_payloads
