/*
 * Moves the code's parameters into AuthRepository::verifyOtp and passes on its message object or
 * failure.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_repository.h"

// Checks a password-reset code; the value is the server's message.
class VerifyOtpUsecase final : public BaseUseCase<QJsonObject, OtpVerifyParams> {
public:
    explicit VerifyOtpUsecase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<QJsonObject>> operator()(OtpVerifyParams params) override {
        // The frame's own reference keeps the repository valid until the answer arrives, whatever
        // happens to this object.
        const auto repository = repository_;
        co_return co_await repository->verifyOtp(std::move(params));
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
