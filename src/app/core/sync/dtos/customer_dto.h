/*
 * Carries a customer from the sync JSON to the local table. CustomerDtoMapper::fromMap decodes the
 * JSON into a CustomerDto, which keeps dates as plain text and absent values as empty optionals;
 * toCompanion then converts the dates and fills in defaults.
 */
#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// A customer as the sync delivers it.
#define VANTO_SYNC_CUSTOMER_FIELDS(X)                                          \
    X(id, "id", Int, Req, id, AsIs)                                            \
    X(uuid, "uuid", Text, Opt, uuid, WhenSent)                                 \
    X(type, "type", Text, Opt, type, AsIs)                                     \
    X(globalId, "global_id", Text, Req, globalId, AsIs)                        \
    X(mainLocationId, "main_location_id", Int, Opt, mainLocationId, AsIs)      \
    X(firstName, "first_name", Text, Opt, firstName, AsIs)                     \
    X(lastName, "last_name", Text, Opt, lastName, AsIs)                        \
    X(fullName, "full_name", Text, Req, fullName, AsIs)                        \
    X(email, "email", Text, Opt, email, AsIs)                                  \
    X(language, "language", Text, Opt, language, AsIs)                         \
    X(phoneNumber, "phone_number", Text, Req, phoneNumber, AsIs)               \
    X(gender, "gender", Text, Opt, gender, AsIs)                               \
    X(dateOfBirth, "date_of_birth", Text, Opt, dateOfBirth, Date)              \
    X(nationalId, "national_id", Int, Opt, nationalId, AsIs)                   \
    X(isActive, "is_active", Bool, Opt, isActive, OrTrue)                      \
    X(points, "points", Int, Opt, points, OrZero)                              \
    X(createdAt, "created_at", Text, Opt, createdAt, Date)                     \
    X(updatedAt, "updated_at", Text, Opt, updatedAt, Date)                     \
    X(deletedAt, "deleted_at", Text, Opt, deletedAt, Date)

// The fields id, global_id, full_name and phone_number are required for decoding. An absent
// is_active is stored as true and absent points as 0, but only in the companion: a record without
// points is not equal to one with points 0.
struct CustomerDto {
    VANTO_SYNC_RECORD(CustomerDto, VANTO_SYNC_CUSTOMER_FIELDS)

    // Without a sent "uuid" the slot stays unset: the store keeps the stored one or makes one on insert.
    db::CustomersCompanion toCompanion() const;
};

struct CustomerDtoMapper {
    // Keys outside the field list are ignored, since each listed key is looked up by name.
    static CustomerDto fromMap(const QJsonObject& map);
    static QJsonObject toJson(const CustomerDto& dto);
};
