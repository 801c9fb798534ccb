/*
 * Builds the JSON objects a delivery server would send, each from a few arguments and otherwise
 * fixed values. Small builders feed larger ones: names and addresses go into stops, and stops and
 * items go into orders and sub-orders. The caller then nests those in a group or in the
 * active-orders reply, and puts transactions into a wallet page. The functions keep no state
 * between calls and check nothing about their arguments, so ids that have to agree are up to the
 * caller. The last function turns a finished object into the bytes of a response body.
 */
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <utility>

// Delivery server payloads for tests and benchmarks: driver orders, sub-orders, groups, the
// active-orders reply, action replies and wallet pages.
namespace driver_payloads {

// The "en"/"ar" shape serves store names, statuses, payment methods and reply messages; city and
// district need the other key pair, from localizedNames.
inline QJsonObject names(const QString& en, const QString& ar) {
    return QJsonObject{{QStringLiteral("en"), en}, {QStringLiteral("ar"), ar}};
}

// The Arabic name the server gives a status of the seeded orders.
inline QString arabicStatus(const QString& status) {
    // Built once, on the first call, and shared afterwards. Within this function the list hides
    // the function of the same name.
    static const QList<std::pair<QString, QString>> names{
        {QStringLiteral("on the way"), QStringLiteral("في الطريق")},  {QStringLiteral("complete"), QStringLiteral("مكتمل")},
        {QStringLiteral("processing"), QStringLiteral("قيد المعالجة")}, {QStringLiteral("holded"), QStringLiteral("معلق")},
        {QStringLiteral("ready for pickup"), QStringLiteral("جاهز للاستلام")},
        {QStringLiteral("picked up"), QStringLiteral("تم الاستلام")},   {QStringLiteral("pending"), QStringLiteral("قيد الانتظار")},
    };
    // The match is exact and case-sensitive, so "Complete" does not find "complete".
    for (const auto& [wire, ar] : names)
        if (wire == status) return ar;
    // A status outside the list gets this generic word, so an order with a made-up status still
    // carries an Arabic text.
    return QStringLiteral("حالة");
}

// Address parts use "english_name" and "arabic_name" where the rest of the payload uses "en" and
// "ar". Swapping the two helpers would still compile but would move the text to other keys.
inline QJsonObject localizedNames(const QString& en, const QString& ar) {
    return QJsonObject{{QStringLiteral("english_name"), en}, {QStringLiteral("arabic_name"), ar}};
}

// The id also shapes the store name: point(3) is "Store 3". City and district change only the
// English text; the Arabic names and the coordinates are the same for every point.
inline QJsonObject point(int id, const QString& city = QStringLiteral("Riyadh"),
                         const QString& district = QStringLiteral("Olaya")) {
    return QJsonObject{
        {QStringLiteral("id"), id},
        {QStringLiteral("name"), names(QStringLiteral("Store %1").arg(id), QStringLiteral("متجر %1").arg(id))},
        {QStringLiteral("address"),
         QJsonObject{{QStringLiteral("latitude"), 24.7},
                     {QStringLiteral("longitude"), 46.6},
                     {QStringLiteral("city"), localizedNames(city, QStringLiteral("الرياض"))},
                     {QStringLiteral("district"), localizedNames(district, QStringLiteral("العليا"))}}}};
}

// With the defaults the route runs from Store 3 in Olaya to Store 4 in Malqa. Orders and
// sub-orders both call this without arguments, so they all share these two stops.
inline QJsonObject shipping(int pickup = 3, int dropoff = 4) {
    return QJsonObject{{QStringLiteral("pickup_location"), point(pickup)},
                       {QStringLiteral("dropoff_location"), point(dropoff, QStringLiteral("Riyadh"), QStringLiteral("Malqa"))}};
}

// Ids run upwards from first and show up in the name and SKU too: items(5700, 2) gives 5700 "Item
// 5700" "SKU-5700" and 5701 "Item 5701" "SKU-5701". A count of zero or less gives an empty array.
inline QJsonArray items(int first, int count) {
    QJsonArray out;
    for (int i = 0; i < count; ++i)
        out.append(QJsonObject{{QStringLiteral("id"), first + i},
                               {QStringLiteral("name"), QStringLiteral("Item %1").arg(first + i)},
                               {QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(first + i)},
                               {QStringLiteral("quantity"), 2}});
    return out;
}

// Each order carries this name and the phone number below, so a test can compare against the
// constants instead of repeating the text.
inline const QString kCustomerName = QStringLiteral("Noura Al-Harbi");
inline const QString kCustomerPhone = QStringLiteral("+966501234567");

// One driver order ("order_type": "order").
inline QJsonObject order(int id, const QString& status = QStringLiteral("on the way"),
                         const QJsonValue& total = QStringLiteral("115.50"),
                         const QString& payment = QStringLiteral("Cash On Delivery"), int itemCount = 2) {
    // Most identifiers derive from id: order(57) has the reference "ORD-57", the latest-status id
    // 570 and items 5700 and 5701. Item ids of different orders stay apart as long as itemCount is
    // at most 100. The total is a QJsonValue, so a test can pass a string, a number or null. The
    // timestamps differ in form on purpose-built fields: "created_at" has a space and no zone,
    // "updated_at" has microseconds and a Z, and the others have a Z without a fraction.
    return QJsonObject{
        {QStringLiteral("order_type"), QStringLiteral("order")},
        {QStringLiteral("reference_number"), QStringLiteral("ORD-%1").arg(id)},
        {QStringLiteral("id"), id},
        {QStringLiteral("localized_status"), names(status, arabicStatus(status))},
        {QStringLiteral("localized_payment_method"), names(payment, QStringLiteral("الدفع"))},
        {QStringLiteral("payment_method"), payment},
        {QStringLiteral("customer_payment_method"), QJsonValue::Null},
        {QStringLiteral("shipping_method"), QStringLiteral("home_delivery")},
        {QStringLiteral("total_price"), total},
        {QStringLiteral("created_at"), QStringLiteral("2026-01-05 09:15:00")},
        {QStringLiteral("updated_at"), QStringLiteral("2026-01-05T09:30:00.000000Z")},
        {QStringLiteral("shipping"), shipping()},
        {QStringLiteral("delivery_period"),
         QJsonObject{{QStringLiteral("display"), QStringLiteral("10:00 - 12:00")},
                     {QStringLiteral("start"), QStringLiteral("2026-01-05T10:00:00Z")},
                     {QStringLiteral("end"), QStringLiteral("2026-01-05T12:00:00Z")}}},
        {QStringLiteral("customer"),
         QJsonObject{{QStringLiteral("name"), kCustomerName}, {QStringLiteral("phone_number"), kCustomerPhone}}},
        {QStringLiteral("latest_status"),
         QJsonObject{{QStringLiteral("id"), id * 10},
                     {QStringLiteral("name"), status},
                     {QStringLiteral("changed_by"), QStringLiteral("system")},
                     {QStringLiteral("reason"), QStringLiteral("")},
                     {QStringLiteral("user_id"), QJsonValue::Null},
                     {QStringLiteral("order_id"), id},
                     {QStringLiteral("changed_at"), QJsonValue::Null},
                     {QStringLiteral("updated_at"), QStringLiteral("2026-01-05T22:30:00Z")},
                     {QStringLiteral("created_at"), QJsonValue::Null}}},
        {QStringLiteral("shipping_details_updated_at"), QStringLiteral("2026-01-05T09:00:00Z")},
        {QStringLiteral("items"), items(id * 100, itemCount)}};
}

// One sub-order (no "order_type": a single sub-order object).
inline QJsonObject subOrder(int id, int parentId = 500, const QString& status = QStringLiteral("ready for pickup"),
                            int itemCount = 2) {
    // The sub-order's own id drives only "id" and the item ids, while the reference and "order_id"
    // come from the parent: subOrder(58) belongs to "ORD-500" and holds items 5800 and 5801. It
    // carries no total, payment or customer.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("localized_status"), names(status, arabicStatus(status))},
                       {QStringLiteral("order_reference_number"), QStringLiteral("ORD-%1").arg(parentId)},
                       {QStringLiteral("order_id"), parentId},
                       {QStringLiteral("shipping"), shipping()},
                       {QStringLiteral("created_at"), QStringLiteral("2026-01-05T08:00:00Z")},
                       {QStringLiteral("updated_at"), QStringLiteral("2026-01-05T08:30:00Z")},
                       {QStringLiteral("items"), items(id * 100, itemCount)},
                       {QStringLiteral("shipping_details_updated_at"), QStringLiteral("2026-01-05T08:00:00Z")}};
}

// A group of sub-orders ("order_type": "sub").
inline QJsonObject group(int parentId, QJsonArray subOrders) {
    // The parent id is not compared with the sub-orders. It matches when both use the same number,
    // as group(500, {subOrder(1), subOrder(2)}) does through the default parent of subOrder.
    return QJsonObject{{QStringLiteral("order_type"), QStringLiteral("sub")},
                       {QStringLiteral("reference_number"), QStringLiteral("ORD-%1").arg(parentId)},
                       {QStringLiteral("orders"), subOrders}};
}

// The caller decides which list an order or group belongs to; nothing is sorted by status. Without
// statistics the key is still present, with a null value.
inline QJsonObject activeOrders(QJsonArray withAction, QJsonArray withoutAction = {},
                                const QJsonValue& statistics = QJsonValue::Null) {
    // The wallet amounts mix a fraction, an integer and a decimal string, so code that reads them
    // meets both JSON numbers and text. "statuses" holds the same single entry whatever statuses
    // the orders have.
    return QJsonObject{
        {QStringLiteral("all_orders_with_action"), withAction},
        {QStringLiteral("all_orders_without_action"), withoutAction},
        {QStringLiteral("statistics"), statistics},
        {QStringLiteral("wallet_balance"),
         QJsonObject{{QStringLiteral("active_total"), 0.3}, {QStringLiteral("active_collected"), 0},
                     {QStringLiteral("inactive_total"), QStringLiteral("12.40")}}},
        {QStringLiteral("statuses"),
         QJsonArray{QJsonObject{{QStringLiteral("en"), QStringLiteral("on the way")},
                                {QStringLiteral("ar"), QStringLiteral("في الطريق")},
                                {QStringLiteral("type"), QStringLiteral("with_action")}}}}};
}

// The status argument changes only "status"; the message stays "Done" even for a reply that
// reports a failure.
inline QJsonObject actionReply(const QJsonValue& data = QJsonValue::Undefined,
                               const QString& status = QStringLiteral("success")) {
    QJsonObject reply{{QStringLiteral("message"), names(QStringLiteral("Done"), QStringLiteral("تم"))},
                      {QStringLiteral("status"), status}};
    // Undefined stands for no "data" key at all. An explicit null is a different case: it is
    // inserted and sent as "data": null.
    if (!data.isUndefined()) reply.insert(QStringLiteral("data"), data);
    return reply;
}

// Transactions made here differ only in id and amount; each is a cash credit without an order.
inline QJsonObject transaction(int id, const QString& amount = QStringLiteral("25.00")) {
    return QJsonObject{{QStringLiteral("facilitated_by"), QStringLiteral("Store 3")},
                       {QStringLiteral("type"), QStringLiteral("credit")},
                       {QStringLiteral("transaction_id"), id},
                       {QStringLiteral("account_type"), QStringLiteral("cash")},
                       {QStringLiteral("order_id"), QJsonValue::Null},
                       {QStringLiteral("date"), QStringLiteral("2026-01-05T22:30:00Z")},
                       {QStringLiteral("amount"), amount}};
}

// With the default cash the figures add up: 100.1 cash plus 50 credit is the balance of 150.10.
// Another cash value leaves the balance unchanged. The page argument sets only "current_page":
// total 25, 20 per page and the range 1 to 20 stay fixed, even for a page with one transaction. To
// announce a further page, pass nextPageUrl.
inline QJsonObject walletPage(QJsonArray transactions, const QJsonValue& nextPageUrl = QJsonValue::Null,
                              const QJsonValue& cash = 100.1, int page = 1) {
    return QJsonObject{{QStringLiteral("balance"), QStringLiteral("150.10")},
                       {QStringLiteral("cash"), cash},
                       {QStringLiteral("credit"), QStringLiteral("50")},
                       {QStringLiteral("transactions"), transactions},
                       {QStringLiteral("pagination"),
                        QJsonObject{{QStringLiteral("total"), 25},
                                    {QStringLiteral("per_page"), 20},
                                    {QStringLiteral("current_page"), page},
                                    {QStringLiteral("next_page_url"), nextPageUrl},
                                    {QStringLiteral("prev_page_url"), QJsonValue::Null},
                                    {QStringLiteral("from"), 1},
                                    {QStringLiteral("to"), 20}}}};
}

// QJsonObject keeps its keys sorted, so the bytes follow key order and not the order in which the
// builders list them.
inline QByteArray text(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

}  // namespace driver_payloads
