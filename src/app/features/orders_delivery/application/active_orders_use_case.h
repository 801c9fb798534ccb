#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "core/networking/paging/page_request.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Loads the driver's active orders, counts and cash (the parameter is not used).
class ActiveOrdersUseCase final : public BaseUseCase<OrderResponseEntity, ApiPaginationParams> {
public:
    explicit ActiveOrdersUseCase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderResponseEntity>> operator()(ApiPaginationParams /*params*/) override {
        const auto repository = repository_;
        co_return co_await repository->activeOrders();
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
