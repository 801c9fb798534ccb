/*
 * Passes the order id to the orders repository and returns its Result; whether the order may be
 * returned is not checked here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Returns an order (the order id).
class ReturnOrderUseCase final : public BaseUseCase<OrderUpdateResponseEntity, int> {
public:
    explicit ReturnOrderUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(int params) override {
        // Shared ownership for the length of the call, independent of this use case.
        const auto repository = repository_;
        co_return co_await repository->returnOrder(params);
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
