/*
 * Forwards a sub-order id to the orders repository and returns its result unchanged.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Assigns a sub-order to the driver.
class AssignPartialOrderUseCase final : public BaseUseCase<OrderActionResult, qint64> {
public:
    explicit AssignPartialOrderUseCase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(qint64 params) override {
        // This copy lives in the coroutine frame, so the repository outlasts the wait even if the
        // use case is destroyed meanwhile.
        const auto repository = repository_;
        co_return co_await repository->assignSubOrder(params);
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
