#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// How far the download of each dataset has come.
#define VANTO_DB_DATASET_SYNC_PROGRESS_COLUMNS(X) \
    X(datasetName, "dataset_name", Text, NotNull, none(), "") \
    X(lastCursor, "last_cursor", Text, Nullable, none(), "") \
    X(totalRecords, "total_records", Integer, Nullable, none(), "") \
    X(downloadedRecords, "downloaded_records", Integer, NotNull, integer(0), "") \
    X(isComplete, "is_complete", Boolean, NotNull, boolean(false), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "")

struct DatasetSyncProgressData {
    VANTO_DB_ROW(DatasetSyncProgressData, VANTO_DB_DATASET_SYNC_PROGRESS_COLUMNS)
};

struct DatasetSyncProgressCompanion {
    VANTO_DB_COMPANION(DatasetSyncProgressCompanion, DatasetSyncProgressData, VANTO_DB_DATASET_SYNC_PROGRESS_COLUMNS)
    VANTO_DB_ROWID_SLOT

    // The insert form: the required columns as arguments, every other slot absent.
    static DatasetSyncProgressCompanion insert(QString datasetName) {
        DatasetSyncProgressCompanion values;
        values.datasetName = std::move(datasetName);
        return values;
    }
};

}  // namespace db
