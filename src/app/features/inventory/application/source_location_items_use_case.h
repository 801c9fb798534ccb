#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/inventory/domain/repositories/inventory_repository.h"

// One page of the source location's items (the catalog stock is added from).
class SourceLocationItemsUseCase final : public BaseUseCase<InventoryResponseEntity, ApiPaginationParams> {
public:
    explicit SourceLocationItemsUseCase(std::shared_ptr<InventoryRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<InventoryResponseEntity>> operator()(ApiPaginationParams params) override { return repository_->sourceLocationItems(std::move(params)); }

private:
    std::shared_ptr<InventoryRepository> repository_;
};
