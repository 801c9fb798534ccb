/*
 * Adapts the use cases of three features to the source interfaces of the global search. Each
 * method awaits its use case, passes a failure on unchanged, and reduces a success to what the
 * search needs: a first page with its emptiness flag, or a count. registerSearchSources() binds
 * each interface to its adapter.
 */
#include "injection_container/search_sources.h"

#include "core/helpers/service_locator.h"
#include "features/inventory/application/fetch_inventory_use_case.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"

QCoro::Task<Result<OrderSearchPage>> FetchOrdersSearchSource::firstPage(OrderSearchRequest request) {
    FetchOrdersParams params;
    params.type = request.type;
    params.search = request.search;
    params.perPage = request.pageSize;
    // This copy lives in the coroutine frame and keeps the use case alive across the co_await,
    // even if this source is destroyed meanwhile.
    std::shared_ptr<FetchOrdersUseCase> useCase = useCase_;
    Result<OrderResponseEntity> page = co_await (*useCase)(std::move(params));
    // Only a starting value: one of the two branches below always replaces it.
    Result<OrderSearchPage> found = std::unexpected(Failure{});
    // Braces evaluate left to right, so isEmpty() is read before the page is moved into the
    // std::any.
    if (!page) found = std::unexpected(page.error());
    else found = OrderSearchPage{page->orders.isEmpty(), std::any(std::move(*page))};
    co_return found;
}

QCoro::Task<Result<std::size_t>> PosCustomerSearchSource::searchRemote(QString phoneKey) {
    std::shared_ptr<PosCustomerUseCase> useCase = useCase_;
    Result<std::vector<PosCustomerEntity>> found = co_await useCase->searchCustomersRemote(std::move(phoneKey));
    Result<std::size_t> count = std::unexpected(Failure{});
    if (!found) count = std::unexpected(found.error());
    else count = found->size();
    co_return count;
}

QCoro::Task<Result<std::size_t>> FetchInventorySearchSource::itemCount(QString query) {
    std::shared_ptr<FetchInventoryUseCase> useCase = useCase_;
    ApiPaginationParams params;
    params.query = std::move(query);
    Result<InventoryResponseEntity> page = co_await (*useCase)(std::move(params));
    Result<std::size_t> count = std::unexpected(Failure{});
    if (!page) count = std::unexpected(page.error());
    else count = std::size_t(page->data.items.size());
    co_return count;
}

namespace injection_container {

// The factories hold the locator by reference, so it must outlive them. Each looks its use case up
// when it runs, so that may be registered later than this call.
void registerSearchSources(ServiceLocator& l) {
    l.registerLazySingleton<OrderSearchSource>(
        [&l] { return std::make_shared<FetchOrdersSearchSource>(l.get<FetchOrdersUseCase>()); });
    l.registerLazySingleton<CustomerSearchSource>(
        [&l] { return std::make_shared<PosCustomerSearchSource>(l.get<PosCustomerUseCase>()); });
    l.registerLazySingleton<InventorySearchSource>(
        [&l] { return std::make_shared<FetchInventorySearchSource>(l.get<FetchInventoryUseCase>()); });
}

}  // namespace injection_container
