/*
 * Moves the request parameters into AuthRepository::otpRequest and returns the resulting OtpEntity
 * or failure.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_repository.h"

// Asks for a password-reset code.
class RequestOtpSendUsecase final : public BaseUseCase<OtpEntity, SendOtpRequestParams> {
public:
    explicit RequestOtpSendUsecase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<OtpEntity>> operator()(SendOtpRequestParams params) override {
        // Copied before the first suspension, since repository_ goes away with the use case while
        // the frame lives on.
        const auto repository = repository_;
        co_return co_await repository->otpRequest(std::move(params));
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
