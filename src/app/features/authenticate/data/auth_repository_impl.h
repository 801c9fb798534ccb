/*
 * Binds the sign-in calls of AuthRepository to a remote data source and the session state, sharing
 * ownership of both. Its overrides are coroutine tasks that deliver a Result.
 */
#pragma once

#include <memory>

#include "features/authenticate/domain/auth_repository.h"

// Forward declarations are enough because these types appear here just inside shared_ptr, which
// may hold an incomplete type.
class AuthRemoteDataSource;
class SessionSnapshotSource;

class AuthRepositoryImpl final : public AuthRepository {
public:
    // The snapshot source is the session state holder: its device mode decides the tenant rule.
    AuthRepositoryImpl(std::shared_ptr<AuthRemoteDataSource> remote, std::shared_ptr<SessionSnapshotSource> session);

    QCoro::Task<Result<UserEntity>> signIn(LoginParams params) override;
    QCoro::Task<Result<OtpEntity>> otpRequest(SendOtpRequestParams params) override;
    QCoro::Task<Result<QJsonObject>> verifyOtp(OtpVerifyParams params) override;
    QCoro::Task<Result<QJsonObject>> setNewPassword(CreatePasswordParams params) override;
    QCoro::Task<Result<ApiResponse>> signOut() override;

private:
    std::shared_ptr<AuthRemoteDataSource> remote_;
    std::shared_ptr<SessionSnapshotSource> session_;
};
