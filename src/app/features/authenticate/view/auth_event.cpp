/*
 * Writes the events that carry data as text, each as its case name with the payload in brackets;
 * the password and the code go through maskSecret first, while the request parameters rely on
 * their own describe().
 */
#include "features/authenticate/view/auth_event.h"

#include "core/helpers/secret_mask.h"

QString AuthLoginRequest::describe() const {
    return QStringLiteral("AuthEvent.loginRequest(params: %1)").arg(params.describe());
}

QString AuthRequestIdentityReset::describe() const {
    return QStringLiteral("AuthEvent.requestIdentityReset(param: %1)").arg(param.describe());
}

QString AuthVerifyOtp::describe() const { return QStringLiteral("AuthEvent.verifyOtp(otp: %1)").arg(maskSecret(otp)); }

QString AuthSetPassword::describe() const {
    return QStringLiteral("AuthEvent.setPassword(password: %1)").arg(maskSecret(password));
}

QString AuthLogoutRequest::describe() const {
    return QStringLiteral("AuthEvent.logoutRequest(isTokenExpired: %1)")
        .arg(isTokenExpired ? QStringLiteral("true") : QStringLiteral("false"));
}
