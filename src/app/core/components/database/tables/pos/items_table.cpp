/*
 * Defines the items table from its column list, with id as key column.
 */
#include "core/components/database/tables/pos/items_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(Item, ItemsCompanion, "items", VANTO_DB_ITEMS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
