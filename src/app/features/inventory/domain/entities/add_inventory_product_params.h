#pragma once

#include <QJsonObject>
#include <QString>

// An add of stock: the item's id and the units, both decimal texts, sent as JSON strings.
struct AddInventoryProductParams {
    QString itemId;
    QString quantity;

    QJsonObject toJson() const {
        return QJsonObject{{QStringLiteral("item_id"), itemId}, {QStringLiteral("quantity"), quantity}};
    }
    bool operator==(const AddInventoryProductParams&) const = default;
};
