#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/inventory/domain/repositories/inventory_repository.h"

// One page of the bound location's stock: the params' URL (the server's next page) or the stock
// path, joined with the params' query.
class FetchInventoryUseCase final : public BaseUseCase<InventoryResponseEntity, ApiPaginationParams> {
public:
    explicit FetchInventoryUseCase(std::shared_ptr<InventoryRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<InventoryResponseEntity>> operator()(ApiPaginationParams params) override {
        return repository_->getInventory(std::move(params));
    }

private:
    std::shared_ptr<InventoryRepository> repository_;
};
