/*
 * Moves the availability parameters on to the orders repository and gives the caller its Result as
 * is; what they contain is not looked at here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Confirms which items of an order are available.
class ConfirmAvailabilityUseCase final : public BaseUseCase<OrderUpdateResponseEntity, ConfirmAvailabilityParams> {
public:
    explicit ConfirmAvailabilityUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(ConfirmAvailabilityParams params) override {
        // The frame's own reference keeps the repository alive across co_await, whatever happens
        // to this use case.
        const auto repository = repository_;
        co_return co_await repository->confirmAvailability(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
