#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

#include <cmath>
#include <stdexcept>

#include "features/point_of_sale/domain/entities/pos_fields_text.h"

namespace {
std::optional<QString> optionalText(const QJsonValue& value) {
    if (!value.isString()) return std::nullopt;
    return value.toString();
}
}  // namespace

PosCustomerEntity PosCustomerEntity::fromJson(const QJsonObject& json) {
    const QJsonValue id = json.value(QStringLiteral("id"));
    const double number = id.toDouble();
    if (!id.isDouble() || std::trunc(number) != number) throw std::invalid_argument("customer id is not an integer");
    return PosCustomerEntity{qint64(number), json.value(QStringLiteral("full_name")).toString(),
                             optionalText(json.value(QStringLiteral("phone_number"))),
                             optionalText(json.value(QStringLiteral("email")))};
}

QString PosCustomerEntity::describe() const {
    using namespace pos_text;
    // Contact details stay out of logs.
    return record(QStringLiteral("PosCustomerEntity"), {{"id", of(id)}, {"fullName", of(fullName)},
                                                        {"phoneNumber", masked(phoneNumber)}, {"email", masked(email)}});
}
