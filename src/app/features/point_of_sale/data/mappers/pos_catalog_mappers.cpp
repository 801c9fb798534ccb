#include "features/point_of_sale/data/mappers/pos_catalog_mappers.h"

#include <cmath>

namespace {
// Money::fromDouble reads a REAL through its shortest decimal text. Below 10^9 a value that the
// nearest whole number of micro-units gives back exactly has that same reading, without the text.
std::optional<Money> amount(const std::optional<double>& value) {
    if (!value) return std::nullopt;
    if (std::isfinite(*value) && std::fabs(*value) < 1e9) {
        const double scaled = std::round(*value * double(Money::kMicrosPerUnit));
        const Money candidate = Money::fromMicros(qint64(scaled));
        if (candidate.toDouble() == *value) return candidate;
    }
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
