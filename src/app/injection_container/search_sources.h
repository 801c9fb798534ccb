#pragma once

#include <memory>

#include "features/global_search/domain/search_sources.h"

class FetchInventoryUseCase;
class FetchOrdersUseCase;
class PosCustomerUseCase;
class ServiceLocator;

// The palette's order search over the orders feature's page use case.
class FetchOrdersSearchSource final : public OrderSearchSource {
public:
    explicit FetchOrdersSearchSource(std::shared_ptr<FetchOrdersUseCase> useCase) : useCase_(std::move(useCase)) {}
    QCoro::Task<Result<OrderSearchPage>> firstPage(OrderSearchRequest request) override;

private:
    std::shared_ptr<FetchOrdersUseCase> useCase_;
};

// The palette's customer search over the point of sale's remote search.
class PosCustomerSearchSource final : public CustomerSearchSource {
public:
    explicit PosCustomerSearchSource(std::shared_ptr<PosCustomerUseCase> useCase) : useCase_(std::move(useCase)) {}
    QCoro::Task<Result<std::size_t>> searchRemote(QString phoneKey) override;

private:
    std::shared_ptr<PosCustomerUseCase> useCase_;
};

// The palette's stock check over the inventory feature's page use case.
class FetchInventorySearchSource final : public InventorySearchSource {
public:
    explicit FetchInventorySearchSource(std::shared_ptr<FetchInventoryUseCase> useCase) : useCase_(std::move(useCase)) {}
    QCoro::Task<Result<std::size_t>> itemCount(QString query) override;

private:
    std::shared_ptr<FetchInventoryUseCase> useCase_;
};

namespace injection_container {
// The palette's sources, each built over its feature's use case when that is registered.
void registerSearchSources(ServiceLocator& locator);
}  // namespace injection_container
