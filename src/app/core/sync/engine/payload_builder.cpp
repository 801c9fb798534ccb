#include "core/sync/engine/payload_builder.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <stdexcept>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/ordered_json.h"

namespace {

// The one spot where stored amounts become JSON numbers (shortest form).
QJsonValue amount(const std::optional<double>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }
QJsonValue amount(double value) { return QJsonValue(value); }

QJsonValue text(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }
QJsonValue integer(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

QJsonValue utcStamp(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QJsonValue(QJsonValue::Null);
    return time->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

QJsonValue localStamp(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QJsonValue(QJsonValue::Null);
    return time->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

qint64 entityNumber(const QString& entityId) {
    bool ok = false;
    const qint64 id = entityId.toLongLong(&ok);
    if (!ok) throw std::invalid_argument("the outbox entity id is not an integer");
    return id;
}

std::optional<qint64> resolveCustomerId(db::DbConnection& c, const std::optional<qint64>& customerId) {
    if (!customerId || *customerId >= 0) return customerId;
    const auto backend = SyncDao::getBackendId(c, QStringLiteral("customer"), QString::number(*customerId));
    if (backend) {
        bool ok = false;
        const qint64 id = backend->toLongLong(&ok);
        if (ok) return id;
    }
    return customerId;
}

template <class Row>
std::vector<Row> rowsOfOrder(db::DbConnection& c, qint64 orderId) {
    auto selection = dao::where(Row::table().col(QStringLiteral("order_id")).eq(orderId));
    selection.orderBy = {{Row::table().col(QStringLiteral("id")), false}};
    return c.select<Row>(selection);
}

std::optional<PayloadParts> orderPayload(db::DbConnection& c, qint64 orderId) {
    const auto order = c.selectSingleOrNull<db::Order>(dao::where(db::Order::table().col(QStringLiteral("id")).eq(orderId)));
    if (!order) return std::nullopt;
    OrderedJsonObject head;
    head.insert(QStringLiteral("uuid"), order->uuid)
        .insert(QStringLiteral("reference_number"), text(order->referenceNumber))
        .insert(QStringLiteral("status"), order->status)
        .insert(QStringLiteral("payment_method"), text(order->paymentMethod))
        .insert(QStringLiteral("total_price"), amount(order->totalPrice))
        .insert(QStringLiteral("total_due"), amount(order->totalDue))
        .insert(QStringLiteral("subtotal"), amount(order->subtotal))
        .insert(QStringLiteral("subtotal_incl_tax"), amount(order->subtotalInclTax))
        .insert(QStringLiteral("tax_amount"), amount(order->taxAmount))
        .insert(QStringLiteral("discount_amount"), amount(order->discountAmount))
        .insert(QStringLiteral("pos_order_qr_code"), text(order->qrCodeData))
        .insert(QStringLiteral("customer_id"), integer(resolveCustomerId(c, order->customerId)))
        .insert(QStringLiteral("pos_session_id"), integer(order->posSessionId))
        .insert(QStringLiteral("source"), order->source.value_or(QStringLiteral("pos")))
        .insert(QStringLiteral("send_to_pos"), order->sendToPos)
        .insert(QStringLiteral("note"), text(order->note))
        .insert(QStringLiteral("created_at"), utcStamp(order->createdAt));

    OrderedJsonArray lines;
    for (const auto& line : rowsOfOrder<db::OrderItem>(c, orderId)) {
        OrderedJsonObject out;
        out.insert(QStringLiteral("item_id"), integer(line.itemId))
            .insert(QStringLiteral("name"), text(line.name))
            .insert(QStringLiteral("price"), amount(line.price))
            .insert(QStringLiteral("price_incl_tax"), amount(line.priceInclTax))
            .insert(QStringLiteral("quantity"), line.quantity)
            .insert(QStringLiteral("tax_percent"), amount(line.taxPercent))
            .insert(QStringLiteral("tax_amount"), amount(line.taxAmount))
            .insert(QStringLiteral("subtotal"), amount(line.subtotal))
            .insert(QStringLiteral("discount_amount"), amount(line.discountAmount))
            .insert(QStringLiteral("taxable_amount"), amount(line.taxableAmount))
            .insert(QStringLiteral("row_total"), amount(line.rowTotal))
            .insert(QStringLiteral("row_total_incl_tax"), amount(line.rowTotalInclTax))
            .insert(QStringLiteral("standard_code"), text(line.standardCode));
        lines.append(out);
    }

    OrderedJsonArray tenders;
    for (const auto& tender : rowsOfOrder<db::OrderTender>(c, orderId)) {
        const bool cash = tender.method.toLower() == QLatin1String("cash");
        OrderedJsonObject out;
        out.insert(QStringLiteral("method"), tender.method)
            .insert(QStringLiteral("amount"), amount(tender.amount))
            .insert(QStringLiteral("status"), tender.status)
            .insert(QStringLiteral("transaction_uuid"), text(tender.transactionUuid))
            .insert(QStringLiteral("approval_code"), text(tender.approvalCode))
            .insert(QStringLiteral("last_four_digits_of_card_number"), PayloadBuilder::lastFourDigits(tender))
            .insert(QStringLiteral("card_scheme"),
                    tender.cardScheme ? QJsonValue(*tender.cardScheme)
                                      : (cash ? QJsonValue(QStringLiteral("N/A")) : QJsonValue(QJsonValue::Null)))
            .insert(QStringLiteral("meta"), text(tender.meta));
        tenders.append(out);
    }
    return PayloadParts{{QStringLiteral("order"), head.toJson()},
                        {QStringLiteral("order_lines"), lines.toJson()},
                        {QStringLiteral("payment_tenders"), tenders.toJson()}};
}

std::optional<PayloadParts> customerPayload(db::DbConnection& c, qint64 customerId) {
    const auto customer =
        c.selectSingleOrNull<db::Customer>(dao::where(db::Customer::table().col(QStringLiteral("id")).eq(customerId)));
    if (!customer) return std::nullopt;
    OrderedJsonObject out;
    out.insert(QStringLiteral("phone_number"), customer->phoneNumber)
        .insert(QStringLiteral("full_name"), customer->fullName)
        .insert(QStringLiteral("first_name"), text(customer->firstName))
        .insert(QStringLiteral("last_name"), text(customer->lastName))
        .insert(QStringLiteral("email"), text(customer->email))
        .insert(QStringLiteral("language"), text(customer->language))
        .insert(QStringLiteral("gender"), text(customer->gender))
        .insert(QStringLiteral("date_of_birth"), localStamp(customer->dateOfBirth))
        .insert(QStringLiteral("national_id"), integer(customer->nationalId))
        .insert(QStringLiteral("type"), text(customer->type))
        .insert(QStringLiteral("main_location_id"), integer(customer->mainLocationId));
    return PayloadParts{{QStringLiteral("customer"), out.toJson()}};
}

}  // namespace

PayloadBuilder::PayloadBuilder(AppDatabase& database, SyncDao&) : database_(database) {}

QString PayloadBuilder::lastFourDigits(const db::OrderTender& tender) {
    const QString none = QStringLiteral("0000");
    if (tender.method.toLower() == QLatin1String("cash")) return none;
    if (!tender.receiptData || tender.receiptData->isEmpty()) return none;
    const QJsonDocument document = QJsonDocument::fromJson(tender.receiptData->toUtf8());
    if (!document.isObject()) return none;
    const QJsonObject receipt = document.object();
    QJsonValue value = receipt.value(QStringLiteral("pan"));
    if (value.isNull() || value.isUndefined()) value = receipt.value(QStringLiteral("card_number"));
    if (value.isNull() || value.isUndefined()) value = receipt.value(QStringLiteral("masked_pan"));
    if (!value.isString() || value.toString().size() < 4) return none;
    QString digits;
    for (const QChar ch : value.toString())
        if (!ch.isSpace() && ch != QLatin1Char('*')) digits.append(ch);
    return digits.size() >= 4 ? digits.right(4) : none;
}

std::optional<PayloadParts> PayloadBuilder::build(db::DbConnection& c, const QString& entityId, const QString& entityType) {
    if (entityType == QLatin1String("customer")) return customerPayload(c, entityNumber(entityId));
    if (entityType == QLatin1String("order")) return orderPayload(c, entityNumber(entityId));
    return std::nullopt;
}

QCoro::Task<std::optional<PayloadParts>> PayloadBuilder::build(QString entityId, QString entityType) {
    auto work = [entityId, entityType](db::DbConnection& c) { return build(c, entityId, entityType); };
    return database_.read(std::move(work));
}
