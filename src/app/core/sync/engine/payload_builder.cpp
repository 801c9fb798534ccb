/*
 * Reads the current rows of a customer or an order and writes them as the JSON parts of a push
 * payload. The static build picks the payload by entity type, and the coroutine build runs that
 * same function inside a database read. An order takes three selects, for the head, the lines and
 * the tenders, and each result becomes the JSON text of one key. The select lists and the code
 * that reads them are tied by position, so they have to change together. A missing row gives no
 * payload at all instead of an empty one.
 */
#include "core/sync/engine/payload_builder.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <stdexcept>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/ordered_json.h"

namespace {

QJsonValue text(const std::optional<QString>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }
QJsonValue integer(const std::optional<qint64>& value) { return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null); }

// Writes local wall-clock time without an offset, unlike utcText: on a device at UTC+3, 21:00 UTC
// on 1 May comes out as 00:00 on 2 May. An absent or invalid time becomes null.
QJsonValue localStamp(const std::optional<QDateTime>& time) {
    if (!time || !time->isValid()) return QJsonValue(QJsonValue::Null);
    return time->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

// The whole text has to be a number: "-5" gives -5, while "12a" or an empty text throws and ends
// the build.
qint64 entityNumber(const QString& entityId) {
    bool ok = false;
    const qint64 id = entityId.toLongLong(&ok);
    if (!ok) throw std::invalid_argument("the outbox entity id is not an integer");
    return id;
}

std::optional<qint64> resolveCustomerId(db::DbConnection& c, const std::optional<qint64>& customerId) {
    // Only negative ids are looked up, as those are the ones that may have a server id recorded.
    // Customer -3 with the backend id "812" goes out as 812; with no backend id, or one that is
    // not a number, it stays -3.
    if (!customerId || *customerId >= 0) return customerId;
    const auto backend = SyncDao::getBackendId(c, QStringLiteral("customer"), QString::number(*customerId));
    if (backend) {
        bool ok = false;
        const qint64 id = backend->toLongLong(&ok);
        if (ok) return id;
    }
    return customerId;
}

// What the order payload reads, each select prepared once and its columns read by position.
const QString kOrderSql = QStringLiteral(
    "SELECT \"uuid\", \"reference_number\", \"status\", \"payment_method\", \"total_price\", \"total_due\", \"subtotal\", "
    "\"subtotal_incl_tax\", \"tax_amount\", \"discount_amount\", \"pos_order_qr_code\", \"customer_id\", \"pos_session_id\", "
    "\"source\", \"send_to_pos\", \"note\", \"created_at\" FROM \"orders\" WHERE \"id\" = ?1");
// Sorting by row id keeps the lines in the same sequence each time the payload is built.
const QString kLinesSql = QStringLiteral(
    "SELECT \"item_id\", \"name\", \"price\", \"price_incl_tax\", \"quantity\", \"tax_percent\", \"tax_amount\", \"subtotal\", "
    "\"discount_amount\", \"taxable_amount\", \"row_total\", \"row_total_incl_tax\", \"standard_code\" FROM \"order_items\" "
    "WHERE \"order_id\" = ?1 ORDER BY \"id\" ASC");
const QString kTendersSql = QStringLiteral(
    "SELECT \"method\", \"amount\", \"status\", \"transaction_uuid\", \"approval_code\", \"receipt_data\", \"card_scheme\", "
    "\"meta\" FROM \"order_tenders\" WHERE \"order_id\" = ?1 ORDER BY \"id\" ASC");

// The columns of a result row in their order.
class Columns {
public:
    // Keeps a reference to the cursor, so an instance is only good inside the row callback that
    // created it.
    explicit Columns(const db::ResultCursor& row) : row_(row) {}
    std::optional<QString> text() { return db::textOf(next()); }
    // A NULL column becomes an empty text here, where text() would give none and the payload a
    // null.
    QString requiredText() { return db::textOf(next()).value_or(QString()); }
    std::optional<double> amount() { return db::realOf(next()); }
    std::optional<qint64> integer() { return db::integerOf(next()); }
    std::optional<QDateTime> time() {
        const auto seconds = db::integerOf(next());
        return seconds ? std::optional<QDateTime>(db::dateTimeFromSeconds(*seconds)) : std::nullopt;
    }

private:
    // Every read moves on by one column. Reading out of order, or skipping a read on some branch,
    // would shift all later values into the wrong keys.
    db::DbValue next() { return row_.value(index_++); }
    const db::ResultCursor& row_;
    int index_ = 0;
};

QByteArray utcText(const std::optional<QDateTime>& time) {
    // The result is inserted raw into the order object, so it has to be complete JSON already,
    // including the bare word null.
    if (!time || !time->isValid()) return QByteArrayLiteral("null");
    QByteArray out;
    // The pattern prints no zone, so the Z is added by hand after the conversion to UTC; zero
    // seconds since the epoch gives 1970-01-01T00:00:00.000Z.
    ordered_json::appendText(out, time->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z'));
    return out;
}

std::optional<PayloadParts> orderPayload(db::DbConnection& c, qint64 orderId) {
    std::optional<QByteArray> head;
    c.forEachRow(kOrderSql, {orderId}, [&](const db::ResultCursor& row) {
        Columns column(row);
        JsonObjectWriter out(640);
        // The chain relies on C++17 evaluating each call before the arguments of the next one,
        // which makes the column reads run in select order. A NULL source is sent as "pos" and a
        // NULL send_to_pos as false. The customer lookup runs on the same connection while this
        // row is still open.
        out.text("uuid", column.requiredText())
            .text("reference_number", column.text())
            .text("status", column.requiredText())
            .text("payment_method", column.text())
            .number("total_price", column.amount())
            .number("total_due", column.amount())
            .number("subtotal", column.amount())
            .number("subtotal_incl_tax", column.amount())
            .number("tax_amount", column.amount())
            .number("discount_amount", column.amount())
            .text("pos_order_qr_code", column.text())
            .integer("customer_id", resolveCustomerId(c, column.integer()))
            .integer("pos_session_id", column.integer())
            .text("source", column.text().value_or(QStringLiteral("pos")))
            .boolean("send_to_pos", column.integer().value_or(0) != 0)
            .text("note", column.text())
            .raw("created_at", utcText(column.time()));
        head = out.take();
    });
    // Without an order row the lines and tenders are not read at all.
    if (!head) return std::nullopt;

    // The array is put together as text, so an order without lines still gives a valid "[]".
    QByteArray lines("[");
    c.forEachRow(kLinesSql, {orderId}, [&](const db::ResultCursor& row) {
        Columns column(row);
        JsonObjectWriter out(400);
        out.integer("item_id", column.integer())
            .text("name", column.text())
            .number("price", column.amount())
            .number("price_incl_tax", column.amount())
            .integer("quantity", column.integer().value_or(0))
            .number("tax_percent", column.amount())
            .number("tax_amount", column.amount())
            .number("subtotal", column.amount())
            .number("discount_amount", column.amount())
            .number("taxable_amount", column.amount())
            .number("row_total", column.amount())
            .number("row_total_incl_tax", column.amount())
            .text("standard_code", column.text());
        // A size above 1 means that an object already follows the opening bracket: the first line
        // adds no comma, the second one does.
        if (lines.size() > 1) lines.append(',');
        lines.append(out.take());
    });
    lines.append(']');

    QByteArray tenders("[");
    c.forEachRow(kTendersSql, {orderId}, [&](const db::ResultCursor& row) {
        Columns column(row);
        // Only the method and the receipt data are filled in, because lastFourDigits reads nothing
        // else of the tender.
        db::OrderTender tender;
        tender.method = column.requiredText();
        // The columns go into locals first, in select order, because the object is written in
        // another order: the card digits come from the receipt data but stand before the card
        // scheme.
        const double amount = column.amount().value_or(0.0);
        const QString status = column.requiredText();
        const auto transactionUuid = column.text();
        const auto approvalCode = column.text();
        tender.receiptData = column.text();
        const auto cardScheme = column.text();
        const auto meta = column.text();
        const bool cash = tender.method.toLower() == QLatin1String("cash");
        JsonObjectWriter out(320);
        out.text("method", tender.method)
            .number("amount", amount)
            .text("status", status)
            .text("transaction_uuid", transactionUuid)
            .text("approval_code", approvalCode)
            .text("last_four_digits_of_card_number", PayloadBuilder::lastFourDigits(tender));
        // A stored scheme wins even for cash. Without one, cash gets "N/A" and any other method an
        // explicit null, so the key is present in each case.
        if (cardScheme) out.text("card_scheme", *cardScheme);
        else if (cash) out.text("card_scheme", QStringLiteral("N/A"));
        else out.null("card_scheme");
        out.text("meta", meta);
        if (tenders.size() > 1) tenders.append(',');
        tenders.append(out.take());
    });
    tenders.append(']');
    // The order of these parts is the key order of the payload.
    return PayloadParts{{QStringLiteral("order"), std::move(*head)},
                        {QStringLiteral("order_lines"), std::move(lines)},
                        {QStringLiteral("payment_tenders"), std::move(tenders)}};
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

// The database is kept by reference and has to outlive the builder.
PayloadBuilder::PayloadBuilder(AppDatabase& database, SyncDao&) : database_(database) {}

// Gives "0000" whenever no digits can be found: for cash, for missing or unreadable receipt data
// and for a card number that is too short.
QString PayloadBuilder::lastFourDigits(const db::OrderTender& tender) {
    const QString none = QStringLiteral("0000");
    if (tender.method.toLower() == QLatin1String("cash")) return none;
    if (!tender.receiptData || tender.receiptData->isEmpty()) return none;
    const QJsonDocument document = QJsonDocument::fromJson(tender.receiptData->toUtf8());
    if (!document.isObject()) return none;
    const QJsonObject receipt = document.object();
    QJsonValue value = receipt.value(QStringLiteral("pan"));
    // The next key is tried only when the one before is missing or null. An empty or non-text
    // "pan" ends the search and gives "0000", even if "masked_pan" holds a number.
    if (value.isNull() || value.isUndefined()) value = receipt.value(QStringLiteral("card_number"));
    if (value.isNull() || value.isUndefined()) value = receipt.value(QStringLiteral("masked_pan"));
    if (!value.isString() || value.toString().size() < 4) return none;
    QString digits;
    // Drops white space and asterisks, so "**** **** **** 1234" leaves "1234". The length is
    // tested again afterwards because "****12" passes the first test but leaves only "12", which
    // gives "0000".
    for (const QChar ch : value.toString())
        if (!ch.isSpace() && ch != QLatin1Char('*')) digits.append(ch);
    return digits.size() >= 4 ? digits.right(4) : none;
}

// The type is checked before the id is parsed, so an unknown type gives none even when its id is
// not a number.
std::optional<PayloadParts> PayloadBuilder::build(db::DbConnection& c, const QString& entityId, const QString& entityType) {
    if (entityType == QLatin1String("customer")) return customerPayload(c, entityNumber(entityId));
    if (entityType == QLatin1String("order")) return orderPayload(c, entityNumber(entityId));
    return std::nullopt;
}

QCoro::Task<std::optional<PayloadParts>> PayloadBuilder::build(QString entityId, QString entityType) {
    // The lambda owns copies of both texts and calls the static overload, so it needs nothing from
    // the builder. One read callback covers all selects of a payload.
    auto work = [entityId, entityType](db::DbConnection& c) { return build(c, entityId, entityType); };
    return database_.read(std::move(work));
}
