#pragma once

#include <QString>
#include <optional>

#include "core/helpers/money.h"

// One cart line. Amounts are exact; the line's figures are not rounded (the tab rounds its sums once).
struct PosCartLineEntity {
    std::optional<QString> note;
    qint64 itemId = 0;
    QString name;  // as the catalog stores it
    Money unitPrice;
    Money taxRate;  // percent
    qint64 quantity = 0;
    std::optional<QString> image;
    Money discountPercent;

    // unitPrice x quantity.
    Money gross() const { return unitPrice * quantity; }
    ExactMoney lineDiscount() const { return gross().timesPercent(discountPercent); }
    ExactMoney lineTotal() const { return gross() - lineDiscount(); }
    ExactMoney lineTax() const { return lineTotal().timesPercent(taxRate); }

    // Equal over itemId, quantity, unitPrice, discountPercent and note.
    bool operator==(const PosCartLineEntity& other) const {
        return itemId == other.itemId && quantity == other.quantity && unitPrice == other.unitPrice &&
               discountPercent == other.discountPercent && note == other.note;
    }
    QString describe() const;
};
