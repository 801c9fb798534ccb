/*
 * Describes a category record once, as a field list that drives its decoding, its encoding and its
 * conversion to a table row. Only id is required; the other fields may be absent.
 */
#pragma once

#include "core/components/database/tables/all_tables.h"
#include "core/sync/dtos/sync_record.h"

// A category of the catalog as the sync delivers it.
#define VANTO_SYNC_CATEGORY_FIELDS(X)                                  \
    X(id, "id", Int, Req, id, AsIs)                                    \
    X(name, "name", Object, Opt, name, JsonOrEmpty)                    \
    X(description, "description", Text, Opt, description, AsIs)        \
    X(image, "image", Text, Opt, image, AsIs)                          \
    X(isActive, "is_active", Bool, Opt, isActive, OrTrue)              \
    X(parentId, "parent_id", Int, Opt, parentId, AsIs)                 \
    X(createdAt, "created_at", Text, Opt, createdAt, Date)             \
    X(updatedAt, "updated_at", Text, Opt, updatedAt, Date)

// An absent name is stored as the text {} and an absent is_active as true, while the record itself
// keeps both empty.
struct CategoryDto {
    VANTO_SYNC_RECORD(CategoryDto, VANTO_SYNC_CATEGORY_FIELDS)

    db::CategoriesCompanion toCompanion() const;
};

struct CategoryDtoMapper {
    static CategoryDto fromMap(const QJsonObject& map);
    static QJsonObject toJson(const CategoryDto& dto);
};
