/*
 * Reads a customer from a server's JSON object and writes one as text. Reading checks the fields
 * in turn and stops at the first of the wrong type, so a customer is built only after all four
 * have passed.
 */
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

#include <cmath>

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

namespace {

Failure decodeFailure(const char* key) {
    const QString text = QStringLiteral("customer \"%1\" has the wrong type").arg(QLatin1StringView(key));
    return Failure::of(text, text);
}

// Missing or null gives none; any other non-text value fails.
std::optional<std::optional<QString>> optionalText(const QJsonObject& json, const char* key) {
    // Two layers of optional keep the cases apart: the outer is empty on a wrong type, the inner
    // when there is no value.
    const QJsonValue value = json.value(QLatin1StringView(key));
    if (value.isUndefined() || value.isNull()) return std::optional<QString>();
    if (!value.isString()) return std::nullopt;
    return std::optional<QString>(value.toString());
}

}  // namespace

Result<PosCustomerEntity> PosCustomerEntity::fromJson(const QJsonObject& json) {
    const QJsonValue id = json.value(QStringLiteral("id"));
    const double number = id.toDouble();
    // The bound lies below 2^53, up to which a double holds each integer exactly, so the cast to
    // qint64 loses nothing. An id of 12.5 fails at trunc.
    if (!id.isDouble() || std::trunc(number) != number || std::abs(number) > 9.0e15)
        return std::unexpected(decodeFailure("id"));
    const auto fullName = optionalText(json, "full_name");
    if (!fullName) return std::unexpected(decodeFailure("full_name"));
    const auto phone = optionalText(json, "phone_number");
    if (!phone) return std::unexpected(decodeFailure("phone_number"));
    const auto email = optionalText(json, "email");
    if (!email) return std::unexpected(decodeFailure("email"));
    return PosCustomerEntity{qint64(number), fullName->value_or(QString()), *phone, *email};
}

QString PosCustomerEntity::describe() const {
    using namespace pos_text;
    return record(QStringLiteral("PosCustomerEntity"), {{"id", of(id)}, {"fullName", lengthOf(fullName)},
                                                        {"phoneNumber", lengthOf(phoneNumber)}, {"email", lengthOf(email)}});
}
