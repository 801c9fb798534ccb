/*
 * Defines the dataset_sync_progress table, keyed by dataset_name, so each dataset has a single
 * progress row.
 */
#include "core/components/database/tables/sync/dataset_sync_progress_table.h"

namespace db {

VANTO_DB_DEFINE_TABLE(DatasetSyncProgressData, DatasetSyncProgressCompanion, "dataset_sync_progress", VANTO_DB_DATASET_SYNC_PROGRESS_COLUMNS, QStringList{QStringLiteral("dataset_name")}, std::vector<QStringList>{}, QStringList{})

}  // namespace db
