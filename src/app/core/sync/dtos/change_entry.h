#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// One change of the feed or of the realtime socket; it has no table.
#define VANTO_SYNC_CHANGE_ENTRY_FIELDS(X)                      \
    X(entityType, "entity_type", Text, Req, _, Skip)           \
    X(operation, "operation", Text, Req, _, Skip)              \
    X(entityId, "entity_id", Int, Req, _, Skip)                \
    X(data, "data", Object, Opt, _, Skip)                      \
    X(timestamp, "timestamp", Text, Req, _, Skip)

struct ChangeEntry {
    VANTO_SYNC_RECORD(ChangeEntry, VANTO_SYNC_CHANGE_ENTRY_FIELDS)

};

struct ChangeEntryMapper {
    static ChangeEntry fromMap(const QJsonObject& map);
    static QJsonObject toJson(const ChangeEntry& dto);
};
