#pragma once

#include <memory>

#include "features/inventory/domain/repositories/inventory_repository.h"
#include "features/inventory/data/datasources/inventory_remote_data_source.h"

// REST exceptions become Failures (the network icon for a ServerException, the error icon for
// the others); an answer that does not decode becomes the server-error Failure and is logged.
class InventoryRepositoryImpl final : public InventoryRepository {
public:
    explicit InventoryRepositoryImpl(std::shared_ptr<InventoryDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<InventoryResponseEntity>> getInventory(ApiPaginationParams params) override;
    QCoro::Task<Result<InventoryResponseEntity>> sourceLocationItems(ApiPaginationParams params) override;
    QCoro::Task<Result<StockFilterListsEntity>> getFilterLists() override;
    QCoro::Task<Result<ApiResponse>> addProduct(AddInventoryProductParams params) override;

    // The failure of an answer that did not decode: the server-error text, the error icon.
    static Failure undecodable();

private:
    std::shared_ptr<InventoryDataSource> remote_;
};
