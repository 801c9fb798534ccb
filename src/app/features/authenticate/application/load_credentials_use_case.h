/*
 * Passes on what AuthCacheRepository::load returns, where an empty optional is a success and not a
 * failure.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_cache_repository.h"

// Reads the cached credentials (none when there are none).
class LoadCredentialsUseCase final : public BaseUseCase<std::optional<CachedCredentials>> {
public:
    explicit LoadCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<std::optional<CachedCredentials>>> operator()(NoParams) override {
        // A copy in the coroutine frame, so the pending read does not depend on this object's
        // lifetime.
        const auto repository = repository_;
        co_return co_await repository->load();
    }

private:
    std::shared_ptr<AuthCacheRepository> repository_;
};
