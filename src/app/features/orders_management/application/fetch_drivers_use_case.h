/*
 * Asks the orders repository for the page described by the request and returns its Result;
 * following further pages is left to the caller.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// One page of the drivers who can take a sub-order.
class FetchDriversUseCase final : public BaseUseCase<Paginated<DriverEntity>, PageRequest> {
public:
    explicit FetchDriversUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<Paginated<DriverEntity>>> operator()(PageRequest params) override {
        // Keeps the repository alive while suspended, even if the use case is released before the
        // page arrives.
        const auto repository = repository_;
        co_return co_await repository->fetchDrivers(std::move(params));
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
