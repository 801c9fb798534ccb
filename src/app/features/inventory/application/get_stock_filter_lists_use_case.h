/*
 * Passes a request for the stock filter's choices to the inventory repository.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/inventory/domain/repositories/inventory_repository.h"

// The lists the stock filter offers.
class GetStockFilterListsUseCase final : public BaseUseCase<StockFilterListsEntity, NoParams> {
public:
    explicit GetStockFilterListsUseCase(std::shared_ptr<InventoryRepository> repository) : repository_(std::move(repository)) {}
    // NoParams only fills the base class's parameter slot and is not read; the repository's task
    // is returned as it is.
    QCoro::Task<Result<StockFilterListsEntity>> operator()(NoParams) override { return repository_->getFilterLists(); }

private:
    std::shared_ptr<InventoryRepository> repository_;
};
