/*
 * Defines the categories table from its column list, with id as key column.
 */
#include "core/components/database/tables/pos/categories_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(Category, CategoriesCompanion, "categories", VANTO_DB_CATEGORIES_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
