#pragma once

#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_customer_entity.h"

// One stored order as the history and details pages see it. NULL amounts read as 0.
struct PosOrderEntity {
    qint64 id = 0;
    QString status;
    std::optional<QString> paymentMethod;
    Money subtotal;
    Money taxAmount;
    Money discountAmount;
    Money totalPrice;
    Money totalDue;
    QDateTime createdAt;
    std::optional<PosCustomerEntity> customer;
    std::optional<QString> qrCodeData;
    std::optional<qint64> posSessionId;
    std::optional<QString> referenceNumber;

    bool operator==(const PosOrderEntity&) const = default;
    QString describe() const;
};

// One stored order line; the name is a map from language code to text.
struct PosOrderDetailsEntity {
    qint64 id = 0;
    std::optional<qint64> itemId;
    QMap<QString, QString> name;
    qint64 quantity = 0;
    Money price;
    Money priceInclTax;
    Money taxPercent;
    Money taxAmount;
    Money discountAmount;
    Money rowTotalInclTax;

    bool operator==(const PosOrderDetailsEntity&) const = default;
    QString describe() const;
};
