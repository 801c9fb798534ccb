/*
 * Passes credentials on to AuthCacheRepository::store and returns its result unchanged.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_cache_repository.h"

// Stores the credentials of a successful sign-in.
class CacheCredentialsUseCase final : public BaseUseCase<std::monostate, CachedCredentials> {
public:
    explicit CacheCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<std::monostate>> operator()(CachedCredentials params) override {
        // The local copy sits in the coroutine frame, so the repository survives if this use case
        // is destroyed during the wait.
        const auto repository = repository_;
        co_return co_await repository->store(std::move(params));
    }

private:
    std::shared_ptr<AuthCacheRepository> repository_;
};
