#pragma once

#include "core/components/database/engine/table_macros.h"

namespace db {

// Which item belongs to which category. The references are declared, never enforced.
#define VANTO_DB_CATEGORY_ITEMS_COLUMNS(X) \
    X(categoryId, "category_id", Integer, NotNull, none(), "REFERENCES categories (id)") \
    X(itemId, "item_id", Integer, NotNull, none(), "REFERENCES items (id)")

struct CategoryItem {
    VANTO_DB_ROW(CategoryItem, VANTO_DB_CATEGORY_ITEMS_COLUMNS)
};

struct CategoryItemsCompanion {
    VANTO_DB_COMPANION(CategoryItemsCompanion, CategoryItem, VANTO_DB_CATEGORY_ITEMS_COLUMNS)
    VANTO_DB_ROWID_SLOT

    // The insert form: the required columns as arguments, every other slot absent.
    static CategoryItemsCompanion insert(qint64 categoryId, qint64 itemId) {
        CategoryItemsCompanion values;
        values.categoryId = categoryId;
        values.itemId = itemId;
        return values;
    }
};

}  // namespace db
