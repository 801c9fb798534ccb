#pragma once

#include <QList>

#include "core/networking/paging/pagination_model.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"

// One page of stock rows or source items, in server order.
struct InventoryListEntity {
    QList<InventoryItemEntity> items;
    PaginationEntity pagination;
};

// The answer of the stock list and of the source-location item list.
struct InventoryResponseEntity {
    InventoryListEntity data;
};
