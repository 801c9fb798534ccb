#pragma once

#include <QString>
#include <optional>

#include "core/helpers/money.h"

// One sellable catalog item. Equal over every field, stock included, so a changed figure or name
// always reaches the views.
struct PosItemEntity {
    qint64 id = 0;
    QString name;  // as stored: as a rule a JSON object of names by language code
    Money price;   // one unit, tax excluded; 0 when the row has none
    std::optional<QString> description;
    std::optional<QString> sku;
    std::optional<QString> barcode;
    std::optional<QString> image;
    std::optional<Money> taxPercent;
    std::optional<Money> costPrice;
    bool isActive = true;
    std::optional<qint64> stock;

    bool operator==(const PosItemEntity&) const = default;
    QString describe() const;
};
