/*
 * Asks the orders repository to resend the code for the given id, and adds no retry or delay.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/orders_delivery/domain/repositories/driver_orders_repository.h"

namespace delivery {

// Sends the customer's code again.
class ResendCustomerOtpUsecase final : public BaseUseCase<DriverActionResponse, qint64> {
public:
    explicit ResendCustomerOtpUsecase(std::shared_ptr<DriverOrdersRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<DriverActionResponse>> operator()(qint64 params) override {
        // The coroutine owns this reference until it finishes, so it does not depend on the use
        // case's lifetime.
        const auto repository = repository_;
        co_return co_await repository->resendCustomerOTP(params);
    }

private:
    std::shared_ptr<DriverOrdersRepository> repository_;
};

}  // namespace delivery
