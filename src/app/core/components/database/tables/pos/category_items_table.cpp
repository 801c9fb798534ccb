/*
 * Defines the category_items table, whose key is the pair of category_id and item_id.
 */
#include "core/components/database/tables/pos/category_items_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(CategoryItem, CategoryItemsCompanion, "category_items", VANTO_DB_CATEGORY_ITEMS_COLUMNS, QStringList{QStringLiteral("category_id"), QStringLiteral("item_id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
