/*
 * Asks AuthCacheRepository::has and yields a plain bool rather than a Result.
 */
#pragma once

#include <memory>

#include <QCoroTask>

#include "features/authenticate/domain/auth_cache_repository.h"

// Whether cached credentials exist; never fails.
class HasCachedCredentialsUseCase final {
public:
    explicit HasCachedCredentialsUseCase(std::shared_ptr<AuthCacheRepository> repository)
        : repository_(std::move(repository)) {}
    QCoro::Task<bool> operator()() {
        // Keeps the repository alive across the suspension, independently of this object.
        const auto repository = repository_;
        co_return co_await repository->has();
    }

private:
    std::shared_ptr<AuthCacheRepository> repository_;
};
