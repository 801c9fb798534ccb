/*
 * Hands the sign-in parameters to AuthRepository::signIn and returns its result unchanged.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_repository.h"

// Signs a user in.
class LogInUseCase final : public BaseUseCase<UserEntity, LoginParams> {
public:
    explicit LogInUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<UserEntity>> operator()(LoginParams params) override {
        // The coroutine owns its own reference, so destroying the use case mid-request leaves the
        // repository alive.
        const auto repository = repository_;
        co_return co_await repository->signIn(std::move(params));
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
