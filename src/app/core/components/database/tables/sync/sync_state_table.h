#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The change-feed cursor and the times of the last pull and push; one row, id 1.
#define VANTO_DB_SYNC_STATE_COLUMNS(X) \
    X(id, "id", Integer, NotNull, integer(1), "") \
    X(lastCursor, "last_cursor", Text, Nullable, none(), "") \
    X(lastPullAt, "last_pull_at", DateTime, Nullable, none(), "") \
    X(lastPushAt, "last_push_at", DateTime, Nullable, none(), "")

struct SyncStateData {
    VANTO_DB_ROW(SyncStateData, VANTO_DB_SYNC_STATE_COLUMNS)
};

struct SyncStateCompanion {
    VANTO_DB_COMPANION(SyncStateCompanion, SyncStateData, VANTO_DB_SYNC_STATE_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static SyncStateCompanion insert() {
        SyncStateCompanion values;
        return values;
    }
};

}  // namespace db
