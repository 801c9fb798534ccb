#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The signed-in user; one row, id 1.
#define VANTO_DB_USER_COLUMNS(X) \
    X(id, "id", Integer, NotNull, integer(1), "") \
    X(userId, "user_id", Integer, NotNull, none(), "") \
    X(name, "name", Text, NotNull, none(), "") \
    X(email, "email", Text, Nullable, none(), "") \
    X(phoneNumber, "phone_number", Text, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, NotNull, now(), "")

struct UserData {
    VANTO_DB_ROW(UserData, VANTO_DB_USER_COLUMNS)
};

struct UserCompanion {
    VANTO_DB_COMPANION(UserCompanion, UserData, VANTO_DB_USER_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static UserCompanion insert(qint64 userId, QString name) {
        UserCompanion values;
        values.userId = userId;
        values.name = std::move(name);
        return values;
    }
};

}  // namespace db
