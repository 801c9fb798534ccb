/*
 * Sends the query parameters to the orders repository and returns the page it answers with; no
 * page is kept here between calls.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// One page of orders and sub-orders.
class FetchOrdersUseCase final : public BaseUseCase<OrderResponseEntity, FetchOrdersParams> {
public:
    explicit FetchOrdersUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderResponseEntity>> operator()(FetchOrdersParams params) override {
        // Held in the frame so that dropping the use case during a fetch cannot free the
        // repository.
        const auto repository = repository_;
        co_return co_await repository->fetchOrders(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
