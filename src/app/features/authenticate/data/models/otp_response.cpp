/*
 * Maps the code answer between its snake_case wire keys and OtpResponse, and prints it for logs
 * with the code hidden. Decoding stops with an exception at the first required key that cannot be
 * read.
 */
#include "features/authenticate/data/models/otp_response.h"

#include "core/helpers/json_read.h"

using namespace json_read;

OtpResponse OtpResponseMapper::fromJson(const QJsonObject& json) {
    OtpResponse r;
    r.message = requireObject(json, QStringLiteral("message"));
    // Absence is kept as an empty optional, so "no code sent" stays distinct from a code of 0.
    r.otp = optInt(json, QStringLiteral("otp"));
    r.isExpired = requireBool(json, QStringLiteral("is_expired"));
    r.otpExpiresAt = optString(json, QStringLiteral("otp_expires_at"));
    r.registered = optBool(json, QStringLiteral("registered"));
    return r;
}

QJsonObject OtpResponseMapper::toJson(const OtpResponse& r) {
    // The conditionals test presence, not value: registered = false is written as false, while an
    // empty optional is written as null under its key.
    return QJsonObject{{QStringLiteral("message"), r.message},
                       {QStringLiteral("otp"), r.otp ? QJsonValue(*r.otp) : QJsonValue()},
                       {QStringLiteral("is_expired"), r.isExpired},
                       {QStringLiteral("otp_expires_at"), r.otpExpiresAt ? QJsonValue(*r.otpExpiresAt) : QJsonValue()},
                       {QStringLiteral("registered"), r.registered ? QJsonValue(*r.registered) : QJsonValue()}};
}

QString OtpResponse::describe() const {
    // Shows whether a code is present, not the code itself.
    return QStringLiteral("OtpResponse(otp: %1, isExpired: %2, otpExpiresAt: %3)")
        .arg(otp ? QStringLiteral("***") : QStringLiteral("null"), isExpired ? QStringLiteral("true") : QStringLiteral("false"),
             otpExpiresAt.value_or(QStringLiteral("null")));
}
