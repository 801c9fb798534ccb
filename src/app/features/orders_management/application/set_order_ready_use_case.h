/*
 * Passes the order id to the orders repository's setOrderReady and returns its Result; the id is
 * not checked here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Sets an order ready for pick-up (the order id).
class SetOrderReadyUseCase final : public BaseUseCase<OrderUpdateResponseEntity, int> {
public:
    explicit SetOrderReadyUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(int params) override {
        // The frame's copy keeps the repository valid after a suspension, when this object may no
        // longer exist.
        const auto repository = repository_;
        co_return co_await repository->setOrderReady(params);
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
