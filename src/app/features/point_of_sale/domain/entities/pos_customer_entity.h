#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/helpers/result.h"

// The point-of-sale customer chosen for an order. A negative id is a customer that so far exists
// only on this device.
struct PosCustomerEntity {
    qint64 id = 0;
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;

    // One customer of a server answer: "id" must be an integer; a missing or null "full_name" is
    // empty; a value of another type fails.
    static Result<PosCustomerEntity> fromJson(const QJsonObject& json);
    bool operator==(const PosCustomerEntity&) const = default;
    // Name, phone and e-mail by their length only.
    QString describe() const;
};
