#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "core/helpers/shared_list.h"
#include "features/point_of_sale/domain/entities/pos_category_entity.h"
#include "features/point_of_sale/domain/entities/pos_item_entity.h"

// What the catalog shows: the root categories (with their sub-categories once known), the items of
// the selection or search, the selection and the lower-cased search text.
struct PosCatalogState {
    std::vector<PosCategoryEntity> categories;
    SharedList<PosItemEntity> items;  // shared by each state made from this one and by the list's model
    std::optional<qint64> selectedCategoryId;
    std::optional<qint64> selectedSubcategoryId;
    QString searchQuery;

    bool operator==(const PosCatalogState&) const = default;
    QString describe() const;
};
