#pragma once

#include <QString>
#include <variant>

#include "features/authenticate/api/login_params.h"
#include "features/authenticate/domain/send_otp_request_params.h"

// The authentication events. Their text forms never show a password or a code.

// The splash opened: read the stored signed-in flag.
struct AuthStarted {
    QString describe() const { return QStringLiteral("AuthEvent.started()"); }
};

// Sign in with an identifier and password (typed, or read from the credential cache).
struct AuthLoginRequest {
    LoginParams params;
    QString describe() const;  // "AuthEvent.loginRequest(params: LoginParams(… — email))"
};

// Ask for a password-reset code.
struct AuthRequestIdentityReset {
    SendOtpRequestParams param;
    QString describe() const;
};

// Ask for the code again with the stored request.
struct AuthResendOto {
    QString describe() const { return QStringLiteral("AuthEvent.resendOto()"); }
};

struct AuthVerifyOtp {
    QString otp;
    QString describe() const;  // the code masked
};

struct AuthSetPassword {
    QString password;
    QString describe() const;  // the password masked
};

// Sign out; with isTokenExpired the server is not told (it already refused the token).
struct AuthLogoutRequest {
    bool isTokenExpired = false;
    QString describe() const;  // "AuthEvent.logoutRequest(isTokenExpired: true)"
};

// Whether credentials for a biometric sign-in are stored.
struct AuthCheckCachedCredentials {
    QString describe() const { return QStringLiteral("AuthEvent.checkCachedCredentials()"); }
};

// The biometric prompt was passed: sign in with the cached credentials.
struct AuthBiometricLogin {
    QString describe() const { return QStringLiteral("AuthEvent.biometricLogin()"); }
};

using AuthEvent = std::variant<AuthStarted, AuthLoginRequest, AuthRequestIdentityReset, AuthResendOto, AuthVerifyOtp,
                               AuthSetPassword, AuthLogoutRequest, AuthCheckCachedCredentials, AuthBiometricLogin>;
