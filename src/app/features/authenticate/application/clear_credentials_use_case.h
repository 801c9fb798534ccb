/*
 * Runs AuthCacheRepository::clear and returns its result unchanged, failures included.
 */
#pragma once

#include <memory>

#include "core/helpers/base_use_case.h"
#include "features/authenticate/domain/auth_cache_repository.h"

// Deletes the cached credentials.
class ClearCredentialsUseCase final : public BaseUseCase<std::monostate> {
public:
    explicit ClearCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository) : repository_(std::move(repository)) {}
    QCoro::Task<Result<std::monostate>> operator()(NoParams) override {
        // Held by the coroutine itself, because the use case may be gone before the suspended call
        // resumes.
        const auto repository = repository_;
        co_return co_await repository->clear();
    }

private:
    std::shared_ptr<AuthCacheRepository> repository_;
};
