#pragma once

#include <QJsonObject>

#include <QCoroTask>

#include "core/helpers/result.h"
#include "core/networking/api_response.h"
#include "features/authenticate/domain/create_password_params.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/domain/otp_entity.h"
#include "features/authenticate/domain/otp_verify_params.h"
#include "features/authenticate/domain/send_otp_request_params.h"
#include "features/authenticate/api/user_entity.h"

// The sign-in calls as results: REST failures become a Failure; an answer that does not decode
// passes as JsonReadError.
class AuthRepository {
public:
    virtual ~AuthRepository() = default;
    // On a location-personal device, also fails when the user lacks the device's tenant.
    virtual QCoro::Task<Result<UserEntity>> signIn(LoginParams params) = 0;
    virtual QCoro::Task<Result<OtpEntity>> otpRequest(SendOtpRequestParams params) = 0;
    virtual QCoro::Task<Result<QJsonObject>> verifyOtp(OtpVerifyParams params) = 0;
    virtual QCoro::Task<Result<QJsonObject>> setNewPassword(CreatePasswordParams params) = 0;
    virtual QCoro::Task<Result<ApiResponse>> signOut() = 0;
};
