#pragma once

#include <memory>

#include "features/authenticate/domain/auth_cache_repository.h"

class SecureStorage;

// The entry "vanto.auth.cache.v1" of secure storage. On the keychain it lives in the
// data-protection keychain, readable while the session is unlocked and never synchronised.
class AuthCacheRepositoryImpl final : public AuthCacheRepository {
public:
    static inline const QString kKey = QStringLiteral("vanto.auth.cache.v1");

    explicit AuthCacheRepositoryImpl(std::shared_ptr<SecureStorage> storage) : storage_(std::move(storage)) {}

    QCoro::Task<Result<std::optional<CachedCredentials>>> load() override;
    QCoro::Task<Result<std::monostate>> store(CachedCredentials credentials) override;
    QCoro::Task<Result<std::monostate>> clear() override;
    QCoro::Task<bool> has() override;

    // "Secure storage unavailable", its cause kept as text.
    static Failure storageFailure(const QString& cause);

private:
    std::shared_ptr<SecureStorage> storage_;
};
