#pragma once

#include "core/components/database/tables/all_tables.h"
#include "features/point_of_sale/domain/entities/pos_category_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

// Catalog rows to entities: a missing price is 0; a missing tax rate stays empty.
PosItemEntity toEntity(const db::Item& row);
// A category from a row has no sub-categories yet.
PosCategoryEntity toEntity(const db::Category& row);
