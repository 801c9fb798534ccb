/*
 * Sends the scanned text through the repository's sub-order call, separate from the one for whole
 * orders.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Picks up a sub-order by its scanned code.
class ScanSubOrderUsecase final : public BaseUseCase<OrderActionResult, QString> {
public:
    explicit ScanSubOrderUsecase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(QString params) override {
        // A local share keeps the repository valid until the reply is in, whatever happens to the
        // use case.
        const auto repository = repository_;
        co_return co_await repository->subOrderScan(std::move(params));
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
