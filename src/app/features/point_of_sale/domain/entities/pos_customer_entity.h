#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The point-of-sale customer chosen for an order.
struct PosCustomerEntity {
    qint64 id = 0;
    QString fullName;
    std::optional<QString> phoneNumber;
    std::optional<QString> email;

    // "id" must be an integer (else std::invalid_argument); a null "full_name" is empty.
    static PosCustomerEntity fromJson(const QJsonObject& json);
    bool operator==(const PosCustomerEntity&) const = default;
    QString describe() const;
};
