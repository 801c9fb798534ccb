/*
 * Passes the scanned text to the orders repository unparsed; an empty code is not stopped here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Picks up an order by its scanned code.
class ScanOrderUseCase final : public BaseUseCase<OrderActionResult, QString> {
public:
    explicit ScanOrderUseCase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(QString params) override {
        // Copied before the suspension, because the field goes away with the use case while the
        // local stays in the frame.
        const auto repository = repository_;
        co_return co_await repository->scanOrder(std::move(params));
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
