#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/shared_list.h"
#include "features/point_of_sale/domain/entities/pos_category_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_pages.h"

// What the catalog shows: the root categories (with their sub-categories once known), the items of
// the selection or search, the selection and the lower-cased search text.
struct PosCatalogState {
    std::vector<PosCategoryEntity> categories;
    SharedList<PosItemEntity> items;  // shared by each state made from this one and by the list's model
    // The all-items list, read a block at a time, while nothing is chosen or searched (`items` is empty then).
    PosItemPages pages;
    std::optional<qint64> selectedCategoryId;
    std::optional<qint64> selectedSubcategoryId;
    QString searchQuery;

    std::size_t itemCount() const { return items.size() + pages.size(); }
    bool hasItems() const { return itemCount() != 0; }

    bool operator==(const PosCatalogState&) const = default;
    QString describe() const;
};
