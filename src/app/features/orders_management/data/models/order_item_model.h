#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

#include "core/networking/bilingual_message.h"

class JsonModelReader;

// One order line on the wire. Amounts are texts, read exactly by the entity.
struct OrderItemModel {
    std::optional<int> id;
    BilingualMessage name;
    int quantity = 0;
    int availableQuantity = 0;
    std::optional<QString> type;
    std::optional<QString> sku;
    std::optional<QString> price;
    std::optional<QString> total;
    std::optional<QString> parentId;
    std::optional<QString> image;
    std::optional<QString> imageViewUrl;
    std::optional<QString> standardCode;
    std::optional<QString> standardCodeType;
    std::optional<QString> standardCodeTypeValue;
    std::optional<QString> discountAmount;
    std::optional<QString> priceInclTax;
    std::optional<QString> taxableAmount;
    std::optional<double> taxPercent;
    std::optional<QString> subTotal;
    std::optional<QString> rowTotalInclTax;
    bool operator==(const OrderItemModel&) const = default;
};

struct OrderItemModelMapper {
    static OrderItemModel fromJson(const QJsonObject& json);
    // The same, read by a reader already labelled with this model.
    static OrderItemModel read(const JsonModelReader& r);
    static QJsonObject toJson(const OrderItemModel& model);
};
