/*
 * Describes the queue of changes waiting to be sent, one row per operation with its payload stored
 * as JSON text. Besides the payload, a row carries its own retry state, an optional dependency on
 * another local record and a priority. One column list feeds both the row struct and the
 * companion.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The outbox: records created on the device that still have to reach the server.
#define VANTO_DB_OUTBOX_OPS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "PRIMARY KEY AUTOINCREMENT") \
    X(type, "type", Text, NotNull, none(), "") \
    X(entityId, "entity_id", Text, NotNull, none(), "") \
    X(operation, "operation", Text, NotNull, none(), "") \
    X(payloadJson, "payload_json", Text, NotNull, none(), "") \
    X(idempotencyKey, "idempotency_key", Text, NotNull, none(), "UNIQUE") \
    X(status, "status", Text, NotNull, text("pending"), "") \
    X(attempts, "attempts", Integer, NotNull, integer(0), "") \
    X(nextRetryAt, "next_retry_at", DateTime, NotNull, now(), "") \
    X(createdAt, "created_at", DateTime, NotNull, now(), "") \
    X(lastError, "last_error", Text, Nullable, none(), "") \
    X(dependsOnType, "depends_on_type", Text, Nullable, none(), "") \
    X(dependsOnLocalId, "depends_on_local_id", Text, Nullable, none(), "") \
    X(priority, "priority", Integer, NotNull, integer(10), "")

struct OutboxOp {
    VANTO_DB_ROW(OutboxOp, VANTO_DB_OUTBOX_OPS_COLUMNS)
};

struct OutboxOpsCompanion {
    VANTO_DB_COMPANION(OutboxOpsCompanion, OutboxOp, VANTO_DB_OUTBOX_OPS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static OutboxOpsCompanion insert(QString type, QString entityId, QString operation, QString payloadJson, QString idempotencyKey) {
        // The remaining NOT NULL columns have defaults: status "pending", no attempts, the current
        // time for creation and next retry, and priority 10. idempotencyKey is UNIQUE, so queuing
        // the same key twice fails on a plain insert.
        OutboxOpsCompanion values;
        values.type = std::move(type);
        values.entityId = std::move(entityId);
        values.operation = std::move(operation);
        values.payloadJson = std::move(payloadJson);
        values.idempotencyKey = std::move(idempotencyKey);
        return values;
    }
};

}  // namespace db
