/*
 * Declares the customers table as one column list that the row struct, the companion and the table
 * definition share. The uuid column is UNIQUE, so two rows cannot hold the same uuid, whichever
 * side created them.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// Customers from the server (positive ids) and created at this device (negative ids).
#define VANTO_DB_CUSTOMERS_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "") \
    X(uuid, "uuid", Text, NotNull, none(), "UNIQUE") \
    X(type, "type", Text, Nullable, none(), "") \
    X(globalId, "global_id", Text, NotNull, none(), "") \
    X(mainLocationId, "main_location_id", Integer, Nullable, none(), "") \
    X(firstName, "first_name", Text, Nullable, none(), "") \
    X(lastName, "last_name", Text, Nullable, none(), "") \
    X(fullName, "full_name", Text, NotNull, none(), "") \
    X(email, "email", Text, Nullable, none(), "") \
    X(language, "language", Text, Nullable, none(), "") \
    X(phoneNumber, "phone_number", Text, NotNull, none(), "") \
    X(gender, "gender", Text, Nullable, none(), "") \
    X(dateOfBirth, "date_of_birth", DateTime, Nullable, none(), "") \
    X(nationalId, "national_id", Integer, Nullable, none(), "") \
    X(isActive, "is_active", Boolean, NotNull, boolean(true), "") \
    X(points, "points", Integer, NotNull, integer(0), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "") \
    X(deletedAt, "deleted_at", DateTime, Nullable, none(), "")

struct Customer {
    VANTO_DB_ROW(Customer, VANTO_DB_CUSTOMERS_COLUMNS)
};

// Callers start from insert() and then assign optional slots such as email or language before
// writing.
struct CustomersCompanion {
    VANTO_DB_COMPANION(CustomersCompanion, Customer, VANTO_DB_CUSTOMERS_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static CustomersCompanion insert(QString uuid, QString globalId, QString fullName, QString phoneNumber) {
        // id is not null and has no declared default, yet it is not an argument. A caller that
        // needs a particular id, such as a negative one for a customer created here, must set the
        // slot afterwards. isActive and points may stay absent, because they default to true and
        // 0.
        CustomersCompanion values;
        values.uuid = std::move(uuid);
        values.globalId = std::move(globalId);
        values.fullName = std::move(fullName);
        values.phoneNumber = std::move(phoneNumber);
        return values;
    }
};

}  // namespace db
