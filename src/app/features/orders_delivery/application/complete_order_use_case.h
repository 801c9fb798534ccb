/*
 * Hands the completion parameters to the orders repository as they are, without checking them
 * here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Completes an order with the customer's payment method and code.
class CompleteOrderUseCase final : public BaseUseCase<OrderActionResult, CompleteOrderParams> {
public:
    explicit CompleteOrderUseCase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(CompleteOrderParams params) override {
        // The pending call runs on this local share, not on the field, so destroying the use case
        // mid-call does not take the repository away.
        const auto repository = repository_;
        co_return co_await repository->completeOrder(std::move(params));
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
