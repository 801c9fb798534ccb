#include "injection_container/search_sources.h"

#include "core/helpers/service_locator.h"
#include "features/orders_management/application/fetch_orders_use_case.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"

QCoro::Task<Result<OrderSearchPage>> FetchOrdersSearchSource::firstPage(OrderSearchRequest request) {
    FetchOrdersParams params;
    params.type = request.type;
    params.search = request.search;
    params.perPage = request.pageSize;
    std::shared_ptr<FetchOrdersUseCase> useCase = useCase_;
    Result<OrderResponseEntity> page = co_await (*useCase)(std::move(params));
    if (!page) co_return std::unexpected(page.error());
    const bool empty = page->orders.isEmpty();
    co_return OrderSearchPage{empty, std::any(std::move(*page))};
}

QCoro::Task<Result<std::size_t>> PosCustomerSearchSource::searchRemote(QString phoneKey) {
    std::shared_ptr<PosCustomerUseCase> useCase = useCase_;
    Result<std::vector<PosCustomerEntity>> found = co_await useCase->searchCustomersRemote(std::move(phoneKey));
    if (!found) co_return std::unexpected(found.error());
    co_return found->size();
}

namespace injection_container {

void registerSearchSources(ServiceLocator& l) {
    l.registerLazySingleton<OrderSearchSource>(
        [&l] { return std::make_shared<FetchOrdersSearchSource>(l.get<FetchOrdersUseCase>()); });
    l.registerLazySingleton<CustomerSearchSource>(
        [&l] { return std::make_shared<PosCustomerSearchSource>(l.get<PosCustomerUseCase>()); });
}

}  // namespace injection_container
