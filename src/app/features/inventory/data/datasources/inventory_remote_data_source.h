#pragma once

#include <QCoroTask>
#include <memory>

#include "core/networking/api_response.h"
#include "core/networking/paging/page_request.h"
#include "features/inventory/domain/entities/add_inventory_product_params.h"
#include "features/inventory/data/models/inventory_models.h"

class RestClient;

// The inventory's four requests. REST failures pass as the client's exceptions; a list or filter
// answer that does not decode raises JsonReadError.
class InventoryDataSource {
public:
    virtual ~InventoryDataSource() = default;
    virtual QCoro::Task<InventoryResponse> getInventory(ApiPaginationParams params) = 0;
    virtual QCoro::Task<InventoryResponse> sourceLocationItems(ApiPaginationParams params) = 0;
    virtual QCoro::Task<StockFilterListsResponse> getFilterLists() = 0;
    // Any answer the client accepts is done: its message when the body is an ApiResponse, else
    // an empty one (the stock was added; only the text is missing).
    virtual QCoro::Task<ApiResponse> addProduct(AddInventoryProductParams params) = 0;
};

// Over the REST client with its default options (the token of the device mode, the tenant and
// the bound location injected). A list's URL is the params' next-page URL, else its configured
// path, joined with the params' query.
class InventoryRemoteDataSource final : public InventoryDataSource {
public:
    explicit InventoryRemoteDataSource(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<InventoryResponse> getInventory(ApiPaginationParams params) override;
    QCoro::Task<InventoryResponse> sourceLocationItems(ApiPaginationParams params) override;
    QCoro::Task<StockFilterListsResponse> getFilterLists() override;
    QCoro::Task<ApiResponse> addProduct(AddInventoryProductParams params) override;

    // The params' URL, or `path` when it has none, joined with the query.
    static QString urlOf(const ApiPaginationParams& params, const QString& path);

private:
    std::shared_ptr<RestClient> client_;
};
