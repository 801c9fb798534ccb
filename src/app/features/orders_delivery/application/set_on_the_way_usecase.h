/*
 * Relays an order id to the orders repository and returns the outcome as it comes.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Marks an order on the way.
class SetOnTheWayUsecase final : public BaseUseCase<OrderActionResult, qint64> {
public:
    explicit SetOnTheWayUsecase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(qint64 params) override {
        // Taken so that the awaited call still has its repository if the use case is dropped while
        // waiting.
        const auto repository = repository_;
        co_return co_await repository->setOnTheWay(params);
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
