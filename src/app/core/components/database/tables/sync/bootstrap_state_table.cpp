/*
 * Defines the bootstrap_state table, keyed by id, from the column list in its header.
 */
#include "core/components/database/tables/sync/bootstrap_state_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(BootstrapStateData, BootstrapStateCompanion, "bootstrap_state", VANTO_DB_BOOTSTRAP_STATE_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
