/*
 * Defines the location table from its column list, with id as key column.
 */
#include "core/components/database/tables/location_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(LocationData, LocationCompanion, "location", VANTO_DB_LOCATION_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
