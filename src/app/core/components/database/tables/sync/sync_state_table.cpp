/*
 * Defines the sync_state table from the column list in its header, keyed by id.
 */
#include "core/components/database/tables/sync/sync_state_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(SyncStateData, SyncStateCompanion, "sync_state", VANTO_DB_SYNC_STATE_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
