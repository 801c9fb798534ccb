/*
 * Defines the outbox_ops table from the column list in its header, keyed by id.
 */
#include "core/components/database/tables/sync/outbox_ops_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(OutboxOp, OutboxOpsCompanion, "outbox_ops", VANTO_DB_OUTBOX_OPS_COLUMNS, QStringList{QStringLiteral("id")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
