#pragma once

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/api_response.h"
#include "core/networking/paging/page_request.h"
#include "features/inventory/domain/entities/add_inventory_product_params.h"
#include "features/inventory/domain/entities/inventory_item_entity.h"
#include "features/inventory/domain/entities/inventory_response_entity.h"

// The inventory's four server calls; every failure (an answer that does not decode included)
// comes back as a Failure.
class InventoryRepository {
public:
    virtual ~InventoryRepository() = default;
    virtual QCoro::Task<Result<InventoryResponseEntity>> getInventory(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(ApiPaginationParams params) = 0;
    virtual QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() = 0;
    virtual QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams params) = 0;
};
