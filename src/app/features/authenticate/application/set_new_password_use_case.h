#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_repository.h"

// Sets the new password with a verified code; the value is the server's message.
class SetNewPasswordUseCase final : public BaseUseCase<QJsonObject, CreatePasswordParams> {
public:
    explicit SetNewPasswordUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<QJsonObject>> operator()(CreatePasswordParams params) override {
        const auto repository = repository_;
        co_return co_await repository->setNewPassword(std::move(params));
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
