#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// The category tree of the catalog; "name" is JSON text of names by language code.
#define VANTO_DB_CATEGORIES_COLUMNS(X) \
    X(id, "id", Integer, NotNull, none(), "") \
    X(name, "name", Text, NotNull, none(), "") \
    X(description, "description", Text, Nullable, none(), "") \
    X(image, "image", Text, Nullable, none(), "") \
    X(isActive, "is_active", Boolean, NotNull, boolean(true), "") \
    X(parentId, "parent_id", Integer, Nullable, none(), "") \
    X(createdAt, "created_at", DateTime, Nullable, none(), "") \
    X(updatedAt, "updated_at", DateTime, Nullable, none(), "")

struct Category {
    VANTO_DB_ROW(Category, VANTO_DB_CATEGORIES_COLUMNS)
};

struct CategoriesCompanion {
    VANTO_DB_COMPANION(CategoriesCompanion, Category, VANTO_DB_CATEGORIES_COLUMNS)

    // The insert form: the required columns as arguments, every other slot absent.
    static CategoriesCompanion insert(QString name) {
        CategoriesCompanion values;
        values.name = std::move(name);
        return values;
    }
};

}  // namespace db
