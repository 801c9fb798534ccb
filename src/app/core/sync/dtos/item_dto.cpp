/*
 * Defines the generated ItemDto members and the conversion of an item into its companion.
 */
#include "core/sync/dtos/item_dto.h"

VANTO_SYNC_DEFINE_RECORD(ItemDto, VANTO_SYNC_ITEM_FIELDS)

db::ItemsCompanion ItemDto::toCompanion() const {
    const ItemDto& dto = *this;
    db::ItemsCompanion values;
    VANTO_SYNC_ITEM_FIELDS(VANTO_SYNC_CONVERT)
    return values;
}
