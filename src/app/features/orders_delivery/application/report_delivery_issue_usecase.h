/*
 * Moves the issue's parameters into the orders repository's call and returns what that call
 * yields.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Reports a delivery issue.
class ReportDeliveryIssueUsecase final : public BaseUseCase<OrderActionResult, OrderIssueParam> {
public:
    explicit ReportDeliveryIssueUsecase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(OrderIssueParam params) override {
        // Keeps the repository alive across the co_await, even when the use case is released
        // before the answer arrives.
        const auto repository = repository_;
        co_return co_await repository->deliveryIssue(std::move(params));
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
