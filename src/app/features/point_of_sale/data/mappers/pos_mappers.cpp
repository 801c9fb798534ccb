/*
 * Turns database rows into domain values and handles two kinds of text on the way: names stored as
 * JSON maps, and receipts that may hold card numbers. The row mappers are mostly field copies;
 * amounts that are missing or cannot be converted become zero instead of an error. Masking walks
 * the parsed JSON recursively and shares one flag that tells whether anything was replaced.
 */
#include "features/point_of_sale/data/mappers/pos_mappers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace pos_mappers {

namespace {

// Two cases end in zero: no stored value, and a value that Money::fromDouble cannot turn into an
// amount. The caller cannot tell either from a stored 0.
Money moneyOr0(const std::optional<double>& value) {
    return value ? Money::fromDouble(*value).value_or(Money()) : Money();
}

// The whole key is compared, ignoring case: "PAN" matches, "pan_id" does not.
bool isCardNumberKey(const QString& key) {
    const QString lower = key.toLower();
    return lower == QStringLiteral("pan") || lower == QStringLiteral("card_number");
}

// The masked form of a full card number, or none when the value is not one.
std::optional<QString> maskedNumber(const QJsonValue& value) {
    QString text;
    // A JSON number is written without exponent or decimals, so 1234567890123456 gives its sixteen
    // digits and not 1.23457e+15.
    if (value.isString()) text = value.toString();
    else if (value.isDouble()) text = QString::number(value.toDouble(), 'f', 0);
    else return std::nullopt;
    QString digits;
    // Spaces and dashes are dropped as separators. Another character means this is no full number,
    // so an already masked "**** 3456" gives none and is left as it is.
    for (const QChar ch : text) {
        if (ch.isDigit()) digits.append(ch);
        else if (ch != u' ' && ch != u'-') return std::nullopt;
    }
    if (digits.size() < 13 || digits.size() > 19) return std::nullopt;
    // One character per digit: "1234 5678 9012 3456" becomes twelve asterisks and 3456, without
    // the spaces.
    return QString(digits.size() - 4, u'*') + digits.right(4);
}

// Declared ahead because maskObject and maskValue call each other: objects can hold arrays and
// arrays can hold objects, at any depth.
QJsonValue maskValue(const QJsonValue& value, bool& changed);

QJsonObject maskObject(const QJsonObject& object, bool& changed) {
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (isCardNumberKey(it.key())) {
            if (const auto masked = maskedNumber(it.value())) {
                out.insert(it.key(), *masked);
                changed = true;
                continue;
            }
        }
        // Also reached by a card key whose value is no full number. If that value is an object,
        // its own keys are still searched.
        out.insert(it.key(), maskValue(it.value(), changed));
    }
    return out;
}

// The flag is set to true on a hit and never back, so one hit at any depth marks the whole text.
// Scalars return as they are, because the decision to mask depends on the key, which only
// maskObject sees.
QJsonValue maskValue(const QJsonValue& value, bool& changed) {
    if (value.isObject()) return maskObject(value.toObject(), changed);
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& element : value.toArray()) out.append(maskValue(element, changed));
        return out;
    }
    return value;
}

}  // namespace

TenderStatus parseTenderStatus(const QString& text) {
    const QString lower = text.toLower();
    if (lower == QStringLiteral("pending")) return TenderStatus::pending;
    if (lower == QStringLiteral("approved")) return TenderStatus::approved;
    if (lower == QStringLiteral("declined")) return TenderStatus::declined;
    if (lower == QStringLiteral("failed")) return TenderStatus::failed;
    return TenderStatus::idle;
}

// The order repository stores this text and toTenderEntity reads it back through
// parseTenderStatus. The two must agree on the words; a name not listed there comes back as idle.
QString tenderStatusName(TenderStatus status) { return describe(status); }

QMap<QString, QString> parseNameMap(const std::optional<QString>& text) {
    // Tested before parsing, because an empty text is not valid JSON and would otherwise end in
    // the last line with blank names.
    if (!text || text->isEmpty()) return {{QStringLiteral("en"), QStringLiteral("--")}};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        // {"en": "Tea", "ar": null} gives "en" alone. An object without any text value gives an
        // empty map, without the "--" entry.
        QMap<QString, QString> names;
        // Held in a variable so that begin and end belong to one object that outlives the loop;
        // two calls of document.object() would give iterators into two temporaries.
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.value().isString()) names.insert(it.key(), it.value().toString());
        return names;
    }
    // A plain name such as Tea does not parse and lands here; a JSON array parses but is no
    // object, so its raw text is used.
    return {{QStringLiteral("en"), *text}, {QStringLiteral("ar"), *text}};
}

std::optional<QString> maskCardNumbers(const std::optional<QString>& text) {
    if (!text || text->isEmpty()) return text;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) return text;
    bool changed = false;
    QJsonDocument masked;
    if (document.isObject()) masked = QJsonDocument(maskObject(document.object(), changed));
    else if (document.isArray()) masked = QJsonDocument(maskValue(document.array(), changed).toArray());
    // Without a hit the stored text itself goes back, not a rewritten one: QJsonObject sorts its
    // keys and the compact form drops spacing, so even an untouched receipt would change.
    if (!changed) return text;
    return QString::fromUtf8(masked.toJson(QJsonDocument::Compact));
}

PosCustomerEntity toCustomerEntity(const db::Customer& row) {
    return PosCustomerEntity{row.id, row.fullName, row.phoneNumber, row.email};
}

PosOrderEntity toOrderEntity(const OrderWithCustomer& row, const QDateTime& now) {
    const db::Order& order = row.order;
    PosOrderEntity entity;
    entity.id = order.id;
    entity.status = order.status;
    entity.paymentMethod = order.paymentMethod;
    entity.subtotal = moneyOr0(order.subtotal);
    entity.taxAmount = moneyOr0(order.taxAmount);
    entity.discountAmount = moneyOr0(order.discountAmount);
    entity.totalPrice = moneyOr0(order.totalPrice);
    entity.totalDue = moneyOr0(order.totalDue);
    entity.createdAt = order.createdAt.value_or(now);
    if (row.customer) entity.customer = toCustomerEntity(*row.customer);
    entity.qrCodeData = order.qrCodeData;
    entity.posSessionId = order.posSessionId;
    entity.referenceNumber = order.referenceNumber;
    return entity;
}

PosOrderDetailsEntity toDetailsEntity(const OrderItemWithCatalogName& row) {
    const db::OrderItem& item = row.orderItem;
    PosOrderDetailsEntity entity;
    entity.id = item.id;
    entity.itemId = item.itemId;
    // The catalog's name goes before the one stored on the line, which is used only when there is
    // no catalog name. With neither, the result is "--".
    entity.name = parseNameMap(row.catalogName ? row.catalogName : item.name);
    entity.quantity = item.quantity;
    entity.price = moneyOr0(item.price);
    entity.priceInclTax = moneyOr0(item.priceInclTax);
    entity.taxPercent = moneyOr0(item.taxPercent);
    entity.taxAmount = moneyOr0(item.taxAmount);
    entity.discountAmount = moneyOr0(item.discountAmount);
    entity.rowTotalInclTax = moneyOr0(item.rowTotalInclTax);
    return entity;
}

TenderEntity toTenderEntity(const db::OrderTender& row) {
    TenderEntity tender;
    tender.id = QString::number(row.id);
    tender.method = row.method;
    // The row's amount is always present, so the zero covers only a failed conversion.
    tender.amount = Money::fromDouble(row.amount).value_or(Money());
    tender.status = parseTenderStatus(row.status);
    tender.transactionUuid = row.transactionUuid;
    tender.approvalCode = row.approvalCode;
    tender.cardScheme = row.cardScheme;
    tender.receiptData = row.receiptData;
    return tender;
}

}  // namespace pos_mappers
