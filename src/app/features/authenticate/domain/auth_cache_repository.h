#pragma once

#include <optional>

#include <QCoroTask>

#include "core/helpers/result.h"
#include "features/authenticate/domain/cached_credentials.h"

// The one secure-storage entry of the credentials for a biometric sign-in.
class AuthCacheRepository {
public:
    virtual ~AuthCacheRepository() = default;
    // None when there is no entry or it is unusable; a storage error or text that is not JSON fails.
    virtual QCoro::Task<Result<std::optional<CachedCredentials>>> load() = 0;
    virtual QCoro::Task<Result<std::monostate>> store(CachedCredentials credentials) = 0;
    virtual QCoro::Task<Result<std::monostate>> clear() = 0;
    // Whether an entry exists, whatever its content; an error gives false.
    virtual QCoro::Task<bool> has() = 0;
};
