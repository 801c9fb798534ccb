/*
 * Passes the assignment parameters to the orders repository and returns its Result unchanged, with
 * no checks or error mapping of its own.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Assigns a driver to a sub-order.
class AssignSubOrderDriverUseCase final : public BaseUseCase<OrderUpdateResponseEntity, AssignDriverParams> {
public:
    explicit AssignSubOrderDriverUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(AssignDriverParams params) override {
        // The copy lives in the coroutine frame, so the repository outlasts this object if it is
        // destroyed mid-call.
        const auto repository = repository_;
        co_return co_await repository->assignSubOrderDriver(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
