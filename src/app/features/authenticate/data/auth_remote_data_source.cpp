/*
 * Sends the sign-in feature's requests through HttpDelegate, pairing each Env endpoint with the
 * function that decodes its answer. Each call builds its options with central, which marks the
 * request as central and sets its JSON body. Nothing is caught here, so errors travel to whoever
 * awaits the task.
 */
#include "features/authenticate/data/auth_remote_data_source.h"

#include "core/env/env.h"
#include "core/networking/http_delegate.h"

namespace {

// Returns fresh options each time, so signOut can change its own without affecting another call.
PostRequestOptions central(QJsonObject body) {
    PostRequestOptions options;
    options.body = std::move(body);
    options.isCentral = true;
    return options;
}

}  // namespace

QCoro::Task<UserResponse> AuthRemoteDataSourceImpl::signIn(LoginParams params) {
    // The coroutine works through the member client_, so the data source should be kept alive
    // until the task ends.
    co_return co_await HttpDelegate::postRequest(Env::SSOLogin(), &UserResponseMapper::fromJson, client_,
                                                 central(params.toBody()));
}

QCoro::Task<OtpResponse> AuthRemoteDataSourceImpl::sendOtpRequest(SendOtpRequestParams params) {
    co_return co_await HttpDelegate::postRequest(Env::request_password_reset(), &OtpResponseMapper::fromJson, client_,
                                                 central(params.toBody()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::verifyOtp(OtpVerifyParams params) {
    co_return co_await HttpDelegate::postRequest(Env::verify_otp(), &ApiResponse::fromMap, client_,
                                                 central(params.toBody()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::setNewPassword(CreatePasswordParams params) {
    co_return co_await HttpDelegate::postRequest(Env::create_password(), &ApiResponse::fromMap, client_,
                                                 central(params.toBody()));
}

QCoro::Task<ApiResponse> AuthRemoteDataSourceImpl::signOut() {
    PostRequestOptions options = central(QJsonObject{});
    options.useUserToken = true;
    co_return co_await HttpDelegate::postRequest(Env::sign_out(), &ApiResponse::fromMap, client_, std::move(options));
}
