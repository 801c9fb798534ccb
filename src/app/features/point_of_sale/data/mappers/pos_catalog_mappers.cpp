#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"

namespace {
std::optional<Money> amount(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    return Money::fromDouble(*value);
}
}  // namespace

PosItemEntity toEntity(const db::Item& row) {
    return PosItemEntity{row.id,          row.name,  amount(row.price).value_or(Money()), row.description, row.sku,
                         row.barcode,     row.image, amount(row.taxPercent),              amount(row.costPrice),
                         row.isActive,    row.quantity};
}

PosCategoryEntity toEntity(const db::Category& row) {
    return PosCategoryEntity{row.id, row.name, row.image, row.parentId, row.isActive, {}};
}
