/*
 * Forwards to AuthRepository::signOut and returns the server's whole ApiResponse or the failure.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_repository.h"

// Tells the server the user signs out.
class SignOutUseCase final : public BaseUseCase<ApiResponse, NoParams> {
public:
    explicit SignOutUseCase(std::shared_ptr<AuthRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<ApiResponse>> operator()(NoParams) override {
        // Shares ownership for the length of the call, even if the use case is released meanwhile.
        const auto repository = repository_;
        co_return co_await repository->signOut();
    }

private:
    std::shared_ptr<AuthRepository> repository_;
};
