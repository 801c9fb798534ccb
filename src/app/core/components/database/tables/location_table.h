/*
 * Declares the location table once as a column list, which the row struct, the companion and the
 * table definition in the source file all expand. A column added to the list therefore reaches all
 * three, while insert() has to be extended by hand if the column is required.
 */
#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The store location the device is bound to; one row, id 1.
#define VANTO_DB_LOCATION_COLUMNS(X) \
    X(id, "id", Integer, NotNull, integer(1), "") \
    X(locationId, "location_id", Integer, NotNull, none(), "") \
    X(nameAr, "name_ar", Text, NotNull, none(), "") \
    X(nameEn, "name_en", Text, NotNull, none(), "") \
    X(storeCode, "store_code", Text, Nullable, none(), "") \
    X(telephone, "telephone", Text, Nullable, none(), "") \
    X(cityId, "city_id", Integer, Nullable, none(), "") \
    X(latitude, "latitude", Real, Nullable, none(), "") \
    X(longitude, "longitude", Real, Nullable, none(), "") \
    X(districtId, "district_id", Integer, Nullable, none(), "") \
    X(streetId, "street_id", Integer, Nullable, none(), "") \
    X(isActive, "is_active", Boolean, NotNull, none(), "") \
    X(type, "type", Text, Nullable, none(), "") \
    X(code, "code", Text, NotNull, none(), "") \
    X(locationUserId, "location_user_id", Integer, Nullable, none(), "") \
    X(email, "email", Text, Nullable, none(), "") \
    X(addressText, "address_text", Text, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, NotNull, now(), "")

struct LocationData {
    VANTO_DB_ROW(LocationData, VANTO_DB_LOCATION_COLUMNS)
};

// The form used for writing: a slot that is left absent is not the same as one set to null, and it
// leaves the value to the column default.
struct LocationCompanion {
    VANTO_DB_COMPANION(LocationCompanion, LocationData, VANTO_DB_LOCATION_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static LocationCompanion insert(qint64 locationId, QString nameAr, QString nameEn, bool isActive, QString code) {
        // id and updatedAt are not null but have defaults, 1 and the current time, so they are not
        // arguments.
        LocationCompanion values;
        values.locationId = locationId;
        values.nameAr = std::move(nameAr);
        values.nameEn = std::move(nameEn);
        values.isActive = isActive;
        values.code = std::move(code);
        return values;
    }
};

}  // namespace db
