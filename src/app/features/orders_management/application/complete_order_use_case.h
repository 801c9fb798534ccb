/*
 * Hands the completion parameters to the orders repository and returns its Result as it comes;
 * nothing is validated before the call.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Completes an order with the customer's code.
class CompleteOrderUseCase final : public BaseUseCase<OrderUpdateResponseEntity, CompleteOrderParams> {
public:
    explicit CompleteOrderUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(CompleteOrderParams params) override {
        // Taken before the first suspension, because after it this object, and repository_ with
        // it, may be gone.
        const auto repository = repository_;
        co_return co_await repository->completeOrder(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
