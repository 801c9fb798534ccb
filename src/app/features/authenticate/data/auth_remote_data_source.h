#pragma once

#include <memory>

#include <QCoroTask>

#include "core/networking/api_response.h"
#include "features/authenticate/data/models/otp_response.h"
#include "features/authenticate/data/models/user_response.h"
#include "features/authenticate/domain/create_password_params.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/domain/otp_verify_params.h"
#include "features/authenticate/domain/send_otp_request_params.h"

class RestClient;

// The five sign-in calls: JSON POSTs to the central host. REST failures pass as exceptions; an
// answer that does not decode raises JsonReadError.
class AuthRemoteDataSource {
public:
    virtual ~AuthRemoteDataSource() = default;
    virtual QCoro::Task<UserResponse> signIn(LoginParams params) = 0;
    virtual QCoro::Task<OtpResponse> sendOtpRequest(SendOtpRequestParams params) = 0;
    virtual QCoro::Task<ApiResponse> verifyOtp(OtpVerifyParams params) = 0;
    virtual QCoro::Task<ApiResponse> setNewPassword(CreatePasswordParams params) = 0;
    // {} with the user's token, whatever the device mode.
    virtual QCoro::Task<ApiResponse> signOut() = 0;
};

class AuthRemoteDataSourceImpl final : public AuthRemoteDataSource {
public:
    explicit AuthRemoteDataSourceImpl(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

    QCoro::Task<UserResponse> signIn(LoginParams params) override;
    QCoro::Task<OtpResponse> sendOtpRequest(SendOtpRequestParams params) override;
    QCoro::Task<ApiResponse> verifyOtp(OtpVerifyParams params) override;
    QCoro::Task<ApiResponse> setNewPassword(CreatePasswordParams params) override;
    QCoro::Task<ApiResponse> signOut() override;

private:
    std::shared_ptr<RestClient> client_;
};
