/*
 * Declares the SignInCheck that works through the remote data source, whose ownership it shares.
 */
#pragma once

#include <memory>

#include "features/authenticate/api/sign_in_check.h"

class AuthRemoteDataSource;

class SignInCheckImpl final : public SignInCheck {
public:
    /* Explicit, so a bare shared_ptr does not turn into a check unnoticed. */
    explicit SignInCheckImpl(std::shared_ptr<AuthRemoteDataSource> remote) : remote_(std::move(remote)) {}

    QCoro::Task<Result<UserEntity>> check(LoginParams params, QString operation) override;

private:
    std::shared_ptr<AuthRemoteDataSource> remote_;
};
