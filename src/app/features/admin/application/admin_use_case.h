/*
 * Passes the login parameters to the admin access repository and returns its result unchanged.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/admin/domain/admin_access_repository.h"

// The admin sign-in.
class AdminUseCase final : public BaseUseCase<UserEntity, LoginParams> {
public:
    explicit AdminUseCase(std::shared_ptr<AdminAccessRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<UserEntity>> operator()(LoginParams params) override {
        // The coroutine's own copy keeps the repository alive if the use case is destroyed during
        // the sign-in.
        const auto repository = repository_;
        co_return co_await repository->adminLogin(std::move(params));
    }

private:
    std::shared_ptr<AdminAccessRepository> repository_;
};
