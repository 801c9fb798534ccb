/*
 * Builds a sync progress row in one call for tests that show or add up progress; arguments left
 * out give an unfinished dataset with no known total and no update time.
 */
#pragma once

#include <QDateTime>
#include <optional>

#include "core/components/database/tables/sync/dataset_sync_progress_table.h"

// One dataset's progress row, as the sync bookkeeping stores it.
inline db::DatasetSyncProgressData progressRow(const char* name, qint64 downloaded, std::optional<qint64> total = std::nullopt,
                                               bool complete = false, std::optional<QDateTime> updatedAt = std::nullopt) {
    db::DatasetSyncProgressData r;
    r.datasetName = QString::fromLatin1(name);
    r.downloadedRecords = downloaded;
    r.totalRecords = total;
    r.isComplete = complete;
    r.updatedAt = updatedAt;
    return r;
}
