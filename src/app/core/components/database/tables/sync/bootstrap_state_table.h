#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The phase of the first full download; one row, id 1.
#define VANTO_DB_BOOTSTRAP_STATE_COLUMNS(X) \
    X(id, "id", Integer, NotNull, integer(1), "") \
    X(phase, "phase", Text, NotNull, text("not_started"), "") \
    X(startedAt, "started_at", DateTime, Nullable, none(), "") \
    X(completedAt, "completed_at", DateTime, Nullable, none(), "")

struct BootstrapStateData {
    VANTO_DB_ROW(BootstrapStateData, VANTO_DB_BOOTSTRAP_STATE_COLUMNS)
};

struct BootstrapStateCompanion {
    VANTO_DB_COMPANION(BootstrapStateCompanion, BootstrapStateData, VANTO_DB_BOOTSTRAP_STATE_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static BootstrapStateCompanion insert() {
        BootstrapStateCompanion values;
        return values;
    }
};

}  // namespace db
