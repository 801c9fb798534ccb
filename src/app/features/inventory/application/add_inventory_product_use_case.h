/*
 * Gives callers a single awaitable call that hands an add request to the inventory repository.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/inventory/domain/repositories/inventory_repository.h"

// Adds units of one item to the bound location's stock.
class AddInventoryProductUseCase final : public BaseUseCase<ApiResponse, AddInventoryProductParams> {
public:
    explicit AddInventoryProductUseCase(std::shared_ptr<InventoryRepository> repository) : repository_(std::move(repository)) {}
    // Not a coroutine itself: the params move on and the repository's own task is returned, so its
    // result arrives unchanged.
    QCoro::Task<Result<ApiResponse>> operator()(AddInventoryProductParams params) override { return repository_->addProduct(std::move(params)); }

private:
    std::shared_ptr<InventoryRepository> repository_;
};
