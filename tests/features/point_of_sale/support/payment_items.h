#pragma once

#include <QString>

#include "core/helpers/money.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

namespace payment_items {

inline Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

// A catalog item without tax, so a cart of it totals its price.
inline PosItemEntity item(qint64 id, const char* price) {
    PosItemEntity entity;
    entity.id = id;
    entity.name = QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(id);
    entity.price = m(price);
    entity.taxPercent = m("0");
    return entity;
}

}  // namespace payment_items
