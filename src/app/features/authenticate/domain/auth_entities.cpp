/*
 * Converts the sign-in and code entities to and from JSON maps and prints them with their secrets
 * hidden. UserEntity delegates its nested user and tenants to their own fromMap, toMap and
 * describe, so it handles just the outer keys.
 */
#include <QJsonArray>

#include "core/helpers/json_read.h"
#include "core/helpers/secret_mask.h"
#include "features/authenticate/domain/otp_entity.h"
#include "features/authenticate/api/user_entity.h"

using namespace json_read;

UserEntity UserEntity::fromMap(const QJsonObject& json) {
    UserEntity e;
    e.status = requireString(json, QStringLiteral("status"));
    e.message = requireObject(json, QStringLiteral("message"));
    e.user = UserInfo::fromMap(requireObject(json, QStringLiteral("user")));
    e.token = requireString(json, QStringLiteral("token"));
    // More lenient than the required fields above: toArray() gives an empty list for a missing or
    // wrongly typed value, so the entity ends up without tenants. An item that is not an object
    // reaches TenantEntity::fromMap as an empty object.
    for (const QJsonValue& item : json.value(QStringLiteral("tenants")).toArray())
        e.tenants.append(TenantEntity::fromMap(item.toObject()));
    return e;
}

// Holds the token in plain form, since fromMap needs it back.
QJsonObject UserEntity::toMap() const {
    QJsonArray list;
    for (const TenantEntity& t : tenants) list.append(t.toMap());
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("user"), user.toMap()},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("tenants"), list}};
}

QString UserEntity::describe() const {
    QStringList ids;
    // Tenants are listed by id alone to keep the text short.
    for (const TenantEntity& t : tenants) ids << t.id;
    return QStringLiteral("UserEntity(status: %1, user: %2, token: %3, tenants: [%4])")
        .arg(status, user.describe(), maskSecret(token), ids.join(QStringLiteral(", ")));
}

// The keys are in camel case, unlike those of OtpResponseMapper. A map written there has
// "is_expired", so requireBool does not find "isExpired" here and the decoding fails.
OtpEntity OtpEntity::fromMap(const QJsonObject& json) {
    OtpEntity e;
    e.message = requireObject(json, QStringLiteral("message"));
    e.otp = optInt(json, QStringLiteral("otp"));
    e.isExpired = requireBool(json, QStringLiteral("isExpired"));
    e.otpExpiresAt = optString(json, QStringLiteral("otpExpiresAt"));
    e.registered = optBool(json, QStringLiteral("registered"));
    return e;
}

QJsonObject OtpEntity::toMap() const {
    // Empty optionals are written as null, which fromMap reads back as absent.
    return QJsonObject{{QStringLiteral("message"), message},
                       {QStringLiteral("otp"), otp ? QJsonValue(*otp) : QJsonValue()},
                       {QStringLiteral("isExpired"), isExpired},
                       {QStringLiteral("otpExpiresAt"), otpExpiresAt ? QJsonValue(*otpExpiresAt) : QJsonValue()},
                       {QStringLiteral("registered"), registered ? QJsonValue(*registered) : QJsonValue()}};
}

QString OtpEntity::describe() const {
    // registered has three outcomes: "true", "false", or "null" when the answer did not say.
    return QStringLiteral("OtpEntity(otp: %1, isExpired: %2, otpExpiresAt: %3, registered: %4)")
        .arg(otp ? QStringLiteral("***") : QStringLiteral("null"), isExpired ? QStringLiteral("true") : QStringLiteral("false"),
             otpExpiresAt.value_or(QStringLiteral("null")),
             registered ? (*registered ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null"));
}
