/*
 * Passes a bare order id to the orders repository and returns its Result; repeated calls are not
 * limited here.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_management/domain/repositories/orders_repository.h"

// Sends the customer's code again (the order id).
class ResendOtpUseCase final : public BaseUseCase<OrderUpdateResponseEntity, int> {
public:
    explicit ResendOtpUseCase(std::shared_ptr<OrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OrderUpdateResponseEntity>> operator()(int params) override {
        // Owned by the frame as well, since this object may be destroyed before the reply comes.
        const auto repository = repository_;
        co_return co_await repository->resendOtp(params);
    }

private:
    std::shared_ptr<OrdersRepository> repository_;
};
