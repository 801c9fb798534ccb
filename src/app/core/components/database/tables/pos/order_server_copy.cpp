/*
 * Turns the server's JSON for an order, its lines and its tenders into companions for the local
 * tables. The builders read keys through the small helpers, which leave a slot absent when its key
 * is missing or null, unless a fallback applies. Nothing here keeps state or writes to the
 * database: the caller passes in the server's order id, the local values to fall back on and the
 * time used for missing creation dates.
 */
#include "core/components/database/tables/pos/order_server_copy.h"

#include <cmath>

#include "core/helpers/json_read.h"

namespace db {

namespace {

// QJsonObject::value returns an undefined value for a key that is not there, so a left-out key and
// an explicit null are treated alike.
bool missing(const QJsonObject& json, const char* key) {
    const auto value = json.value(QLatin1String(key));
    return value.isUndefined() || value.isNull();
}

// A text as sent: strings as they are, numbers and booleans as text, objects and arrays as compact JSON.
Value<QString> text(const QJsonObject& json, const char* key) {
    if (missing(json, key)) return Value<QString>::absent();
    return json_read::text(json.value(QLatin1String(key)));
}

// A JSON number, or a text holding a number.
std::optional<double> number(const QJsonObject& json, const char* key) {
    return json_read::optDouble(json, QLatin1String(key));
}

// Without a readable number the slot stays absent instead of becoming 0, so an unknown amount
// remains distinct from a real zero.
Value<double> money(const QJsonObject& json, const char* key) {
    const auto parsed = number(json, key);
    return parsed ? Value<double>(*parsed) : Value<double>::absent();
}

// Follows the same rule as money, which lets orderItem tell a missing quantity from a sent 0.
Value<qint64> integer(const QJsonObject& json, const char* key) {
    const auto parsed = json_read::optInt64(json, QLatin1String(key));
    return parsed ? Value<qint64>(*parsed) : Value<qint64>::absent();
}

// Tries ISO with milliseconds first, then plain ISO, and gives nullopt when neither fits.
std::optional<QDateTime> parseDateTime(const QString& text) {
    for (const auto format : {Qt::ISODateWithMs, Qt::ISODate}) {
        QDateTime parsed = QDateTime::fromString(text, format);
        // A text with a space between date and time gets a second try with a T there; the
        // replacement runs on a copy because QString::replace changes its object in place.
        if (!parsed.isValid()) parsed = QDateTime::fromString(QString(text).replace(QLatin1Char(' '), QLatin1Char('T')), format);
        if (parsed.isValid()) return parsed;
    }
    return std::nullopt;
}

// Parsed from the sent text (NULL when it does not parse), or `now` when nothing was sent.
Value<QDateTime> createdAt(const QJsonObject& json, const QDateTime& now) {
    if (missing(json, "created_at")) return now;
    // toString gives an empty string for anything but a JSON string, so a numeric timestamp ends
    // up as NULL, not as `now`.
    return Value<QDateTime>(parseDateTime(json.value(QLatin1String("created_at")).toString()));
}

// There is no fallback to the current time here: nothing sent leaves the slot absent, while an
// unparsable text sets NULL.
Value<QDateTime> updatedAt(const QJsonObject& json) {
    if (missing(json, "updated_at")) return Value<QDateTime>::absent();
    return Value<QDateTime>(parseDateTime(json.value(QLatin1String("updated_at")).toString()));
}

// A JSON boolean as sent, a JSON integer as true unless it is 0; a text, a fraction or nothing is false.
bool sendToPos(const QJsonObject& json) {
    const auto value = json.value(QLatin1String("send_to_pos"));
    if (value.isBool()) return value.toBool();
    if (!value.isDouble()) return false;
    const double d = value.toDouble();
    // Truncation rules out fractions: 1 gives true, 0 gives false, and 0.5 truncates to 0, which
    // differs from it, so it gives false too.
    return std::trunc(d) == d && d != 0;
}

}  // namespace

OrdersCompanion OrderServerCopy::order(const QJsonObject& record, qint64 serverId, const QString& localUuid,
                                       const QDateTime& now) {
    const auto uuid = text(record, "uuid");
    const auto status = text(record, "status");
    // An empty uuid counts as not sent, because two orders with empty uuids would break the UNIQUE
    // constraint. Status falls back only when missing or null.
    OrdersCompanion values = OrdersCompanion::insert(
        uuid.hasValue() && !uuid.value().isEmpty() ? uuid.value() : localUuid,
        status.hasValue() ? status.value() : QStringLiteral("completed"));
    values.id = serverId;
    values.referenceNumber = text(record, "reference_number");
    values.onlineReferenceNumber = text(record, "online_reference_number");
    values.magentoReferenceNumber = text(record, "magento_reference_number");
    values.paymentMethod = text(record, "payment_method");
    values.shippingCost = money(record, "shipping_cost");
    values.paymentId = text(record, "payment_id");
    values.source = text(record, "source");
    values.placedBy = text(record, "placed_by");
    values.type = text(record, "type");
    values.deductibleAmount = money(record, "deductible_amount");
    values.subtotal = money(record, "subtotal");
    values.taxableAmount = money(record, "taxable_amount");
    values.totalPrice = money(record, "total_price");
    values.totalDue = money(record, "total_due");
    values.subtotalInclTax = money(record, "subtotal_incl_tax");
    values.taxAmount = money(record, "tax_amount");
    values.discountAmount = money(record, "discount_amount");
    values.note = text(record, "note");
    values.memberReferenceNumber = text(record, "member_reference_number");
    values.invoiceFileName = text(record, "invoice_file_name");
    values.qrcodeFileName = text(record, "qrcode_file_name");
    values.qrCodeData = text(record, "pos_order_qr_code");
    values.requestTypeId = integer(record, "request_type_id");
    // Always set, so a record without the key writes false. Columns with no line here, such as the
    // durations, extras and deletedAt, stay absent.
    values.sendToPos = sendToPos(record);
    values.customerId = integer(record, "customer_id");
    values.posSessionId = integer(record, "pos_session_id");
    values.createdAt = createdAt(record, now);
    values.updatedAt = updatedAt(record);
    return values;
}

OrderItemsCompanion OrderServerCopy::orderItem(const QJsonObject& element, qint64 serverOrderId, const QDateTime& now) {
    const auto quantity = integer(element, "quantity");
    // A line without a readable quantity counts as 1, since the column is NOT NULL; a sent 0 is
    // kept.
    OrderItemsCompanion values = OrderItemsCompanion::insert(quantity.hasValue() ? quantity.value() : 1);
    values.id = integer(element, "id");
    // The link comes from the argument, not from any order id inside the element.
    values.orderId = serverOrderId;
    values.itemId = integer(element, "item_id");
    values.name = text(element, "name");
    values.price = money(element, "price");
    values.priceInclTax = money(element, "price_incl_tax");
    values.taxPercent = money(element, "tax_percent");
    values.taxAmount = money(element, "tax_amount");
    values.subtotal = money(element, "subtotal");
    values.discountAmount = money(element, "discount_amount");
    values.taxableAmount = money(element, "taxable_amount");
    values.rowTotal = money(element, "row_total");
    values.rowTotalInclTax = money(element, "row_total_incl_tax");
    values.standardCode = text(element, "standard_code");
    values.parentId = text(element, "parent_id");
    values.itemSnapshot = text(element, "item_snapshot");
    values.createdAt = createdAt(element, now);
    values.updatedAt = updatedAt(element);
    return values;
}

OrderTendersCompanion OrderServerCopy::tender(const QJsonObject& payment, qint64 serverOrderId,
                                              const std::optional<OrderTender>& local, const QDateTime& now) {
    const auto method = text(payment, "payment_method");
    const auto amount = number(payment, "amount");
    auto status = text(payment, "status");
    // The order of preference is the sent status, then the local tender's, then "approved".
    if (!status.hasValue()) status = local ? local->status : QStringLiteral("approved");
    // The remaining NOT NULL columns get neutral values when nothing usable was sent: an empty
    // method and an amount of 0.0.
    OrderTendersCompanion values = OrderTendersCompanion::insert(
        serverOrderId, method.hasValue() ? method.value() : QString(), amount.value_or(0.0), status.value());
    values.id = integer(payment, "id");
    // Prefers the sent text, then the local tender's field, then absent. The member pointer lets
    // one lambda serve several fields, and a sent empty string still wins over the local value.
    auto fromLocal = [&](const char* key, const std::optional<QString> OrderTender::*field) {
        const auto sent = text(payment, key);
        if (sent.hasValue()) return sent;
        if (local && (*local).*field) return Value<QString>(*((*local).*field));
        return Value<QString>::absent();
    };
    values.transactionUuid = fromLocal("transaction_uuid", &OrderTender::transactionUuid);
    values.approvalCode = fromLocal("approval_code", &OrderTender::approvalCode);
    values.receiptData = fromLocal("receipt_data", &OrderTender::receiptData);
    // From here on the local tender is not consulted.
    values.cardScheme = text(payment, "card_scheme");
    values.meta = text(payment, "meta");
    values.createdAt = createdAt(payment, now);
    return values;
}

}  // namespace db
