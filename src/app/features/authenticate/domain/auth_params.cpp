/*
 * Builds the request bodies of the sign-in and password calls, and their printable forms. A body
 * carries passwords and codes in plain text, while describe() masks them or leaves them out.
 */
#include "features/authenticate/domain/create_password_params.h"
#include "features/authenticate/api/login_params.h"
#include "features/authenticate/domain/otp_verify_params.h"
#include "features/authenticate/domain/send_otp_request_params.h"
#include "core/helpers/secret_mask.h"

// CachedCredentials stores these names and matches them when it loads, so changing one makes
// entries already stored under the old name unusable.
QString identifierTypeName(IdentifierType type) {
    return type == IdentifierType::email ? QStringLiteral("email") : QStringLiteral("phone");
}

QJsonObject LoginParams::toBody() const {
    // The body key is not the type name: a phone sign-in sends {"phone_number": ..., "password":
    // ...}, although identifierTypeName gives "phone".
    const QString key = type == IdentifierType::email ? QStringLiteral("email") : QStringLiteral("phone_number");
    return QJsonObject{{key, identifier}, {QStringLiteral("password"), password}};
}

// The password is left out altogether, not masked.
QString LoginParams::describe() const {
    return QStringLiteral("LoginParams(%1 — %2)").arg(identifier, identifierTypeName(type));
}

QJsonObject SendOtpRequestParams::toBody() const {
    return QJsonObject{{QStringLiteral("phone_number"), phoneNumber},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("locale"), locale}};
}

QString SendOtpRequestParams::describe() const {
    return QStringLiteral("SendOtpRequestParams(phoneNumber: %1, type: %2, locale: %3)").arg(phoneNumber, type, locale);
}

// The code is sent as the text that was entered, so leading zeros survive: "0042" stays "0042".
QJsonObject OtpVerifyParams::toBody() const {
    return QJsonObject{{QStringLiteral("phone_number"), phoneNumber}, {QStringLiteral("otp"), otp}};
}

QString OtpVerifyParams::describe() const {
    return QStringLiteral("OtpVerifyParams(phoneNumber: %1, otp: %2)").arg(phoneNumber, maskSecret(otp));
}

// The code is sent again with the new password; AuthBloc fills it from the code it kept after
// verification.
QJsonObject CreatePasswordParams::toBody() const {
    return QJsonObject{{QStringLiteral("phone_number"), phoneNumber},
                       {QStringLiteral("new_password"), newPassword},
                       {QStringLiteral("otp"), otp}};
}

QString CreatePasswordParams::describe() const {
    return QStringLiteral("CreatePasswordParams(phoneNumber: %1, newPassword: %2, otp: %3)")
        .arg(phoneNumber, maskSecret(newPassword), maskSecret(otp));
}
