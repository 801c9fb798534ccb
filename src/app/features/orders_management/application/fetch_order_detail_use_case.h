/*
 * Unpacks the order id and order type from its parameters, asks the orders repository for that
 * order and returns the Result unchanged.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// One order or sub-order in full.
class FetchOrderDetailUseCase final : public BaseUseCase<OrderDetailEntity, OrderDetailParams> {
public:
    explicit FetchOrderDetailUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderDetailEntity>> operator()(OrderDetailParams params) override {
        // The local owner replaces access through this, which may be invalid once the coroutine
        // has suspended.
        const auto repository = repository_;
        co_return co_await repository->fetchOrderDetail(params.orderId, params.orderType);
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
