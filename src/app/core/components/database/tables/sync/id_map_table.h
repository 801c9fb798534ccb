#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// Local ids of records created on the device and, once accepted, the server's ids.
#define VANTO_DB_ID_MAP_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(entityType, "entity_type", Text, NotNull, none(), "") \
    X(localId, "local_id", Text, NotNull, none(), "") \
    X(backendId, "backend_id", Text, Nullable, none(), "") \
    X(createdAt, "created_at", DateTime, NotNull, now(), "")

struct IdMapData {
    VANTO_DB_ROW(IdMapData, VANTO_DB_ID_MAP_COLUMNS)
};

struct IdMapCompanion {
    VANTO_DB_COMPANION(IdMapCompanion, IdMapData, VANTO_DB_ID_MAP_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static IdMapCompanion insert(QString entityType, QString localId) {
        IdMapCompanion values;
        values.entityType = std::move(entityType);
        values.localId = std::move(localId);
        return values;
    }
};

}  // namespace db
