/*
 * Defines the id_map table, keyed by id, with entity_type and local_id as an additional column
 * group.
 */
#include "core/components/database/tables/sync/id_map_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(IdMapData, IdMapCompanion, "id_map", VANTO_DB_ID_MAP_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{QStringList{QStringLiteral("entity_type"), QStringLiteral("local_id")}}, QStringList{})

}  // namespace db
