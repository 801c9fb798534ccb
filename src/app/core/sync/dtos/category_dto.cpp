/*
 * Generates the CategoryDto members from their field list and fills the table companion through
 * its conversions.
 */
#include "core/sync/dtos/category_dto.h"

VANTO_SYNC_DEFINE_RECORD(CategoryDto, VANTO_SYNC_CATEGORY_FIELDS)

db::CategoriesCompanion CategoryDto::toCompanion() const {
    const CategoryDto& dto = *this;
    db::CategoriesCompanion values;
    VANTO_SYNC_CATEGORY_FIELDS(VANTO_SYNC_CONVERT)
    return values;
}
