/*
 * Defines the inputs of the catalog bloc as plain value structs and joins them in one variant, so
 * a single handler can receive them. Some carry a choice or search text, others carry freshly read
 * lists. A macro gives each struct its equality and its describe() declaration, and is undefined
 * after the last struct so that it does not reach the including files.
 */
#pragma once

#include <QString>
#include <optional>
#include <variant>
#include <vector>

#include "core/helpers/shared_list.h"
#include "features/point_of_sale/domain/entities/pos_category_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_pages.h"

/* The equality compares all fields, so a field added to an event needs a type with its own ==. The
   last line has no semicolon because the place of use supplies it. */
#define VANTO_CATALOG_EVENT(Name) \
    bool operator==(const Name&) const = default; \
    QString describe() const

struct PosCatalogStarted { VANTO_CATALOG_EVENT(PosCatalogStarted); };
struct PosCatalogCategoriesUpdated { std::vector<PosCategoryEntity> categories; VANTO_CATALOG_EVENT(PosCatalogCategoriesUpdated); };
struct PosCatalogSubcategoriesUpdated {
    std::vector<PosCategoryEntity> subcategories;
    qint64 categoryID = 0;
    VANTO_CATALOG_EVENT(PosCatalogSubcategoriesUpdated);
};
struct PosCatalogItemsUpdated { SharedList<PosItemEntity> items; VANTO_CATALOG_EVENT(PosCatalogItemsUpdated); };
struct PosCatalogItemPagesUpdated { PosItemPages pages; VANTO_CATALOG_EVENT(PosCatalogItemPagesUpdated); };
/* No value is distinct from every id, 0 included. */
struct PosCatalogCategorySelected { std::optional<qint64> categoryId; VANTO_CATALOG_EVENT(PosCatalogCategorySelected); };
struct PosCatalogSubcategorySelected { std::optional<qint64> categoryId; VANTO_CATALOG_EVENT(PosCatalogSubcategorySelected); };
struct PosCatalogSearched { QString query; VANTO_CATALOG_EVENT(PosCatalogSearched); };
struct PosCatalogSearchCleared { VANTO_CATALOG_EVENT(PosCatalogSearchCleared); };
/* Carries a whole selection in one event, including the two ids from before a search, which the
   bloc exposes under the same names. */
struct PosCatalogRestoredFromTab {
    std::optional<qint64> selectedCategoryId;
    std::optional<qint64> selectedSubcategoryId;
    QString searchQuery;
    std::optional<qint64> preSearchCategoryId;
    std::optional<qint64> preSearchSubCategoryId;
    VANTO_CATALOG_EVENT(PosCatalogRestoredFromTab);
};

#undef VANTO_CATALOG_EVENT

using PosCatalogEvent =
    std::variant<PosCatalogStarted, PosCatalogCategoriesUpdated, PosCatalogSubcategoriesUpdated, PosCatalogItemsUpdated,
                 PosCatalogItemPagesUpdated, PosCatalogCategorySelected, PosCatalogSubcategorySelected, PosCatalogSearched, PosCatalogSearchCleared,
                 PosCatalogRestoredFromTab>;
