/*
 * Moves the split parameters into the orders repository's call and returns its Result without
 * adding checks or retries.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Splits an order into sub-orders.
class CreateSubOrdersUseCase final : public BaseUseCase<OrderUpdateResponseEntity, CreateSubOrdersParams> {
public:
    explicit CreateSubOrdersUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(CreateSubOrdersParams params) override {
        // A second owner held by the coroutine, so the awaited call does not depend on this
        // object's lifetime.
        const auto repository = repository_;
        co_return co_await repository->createSubOrders(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
