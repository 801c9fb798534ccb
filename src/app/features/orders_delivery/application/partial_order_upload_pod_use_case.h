/*
 * Passes the proof's parameters on to the repository's sub-order upload and returns its answer.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Sends a sub-order's proof of delivery.
class PartialOrderUploadPodUseCase final : public BaseUseCase<OrderActionResult, OrderUploadPodParams> {
public:
    explicit PartialOrderUploadPodUseCase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderActionResult>> operator()(OrderUploadPodParams params) override {
        // Holds a share of the repository for the whole upload; after the suspension the use case
        // itself may no longer exist.
        const auto repository = repository_;
        co_return co_await repository->uploadSubPOD(std::move(params));
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
