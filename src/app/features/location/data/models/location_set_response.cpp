/*
 * Decodes the answer of the device bind and writes it back. The user and location records go
 * through the sign-in mappers in both directions, so their JSON form is decided there and not
 * here.
 */
#include "features/location/data/models/location_set_response.h"

#include "core/helpers/json_read.h"
#include "core/helpers/secret_mask.h"

using namespace json_read;

LocationSetResponse LocationSetResponse::fromJson(const QJsonObject& json) {
    LocationSetResponse response;
    response.user = SignInUserMapper::fromJson(requireObject(json, QStringLiteral("user")));
    response.location = SignInLocationMapper::fromJson(requireObject(json, QStringLiteral("location")));
    response.token = requireString(json, QStringLiteral("token"));
    // Kept as a raw object, so the values under its keys are not checked here.
    response.message = requireObject(json, QStringLiteral("message"));
    response.deviceName = requireString(json, QStringLiteral("device_name"));
    response.deviceId = requireString(json, QStringLiteral("device_id"));
    return response;
}

// Writes the token in full; the masking is done in describe() alone.
QJsonObject LocationSetResponse::toJson() const {
    return QJsonObject{{QStringLiteral("user"), SignInUserMapper::toJson(user)},
                       {QStringLiteral("location"), SignInLocationMapper::toJson(location)},
                       {QStringLiteral("token"), token},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("device_name"), deviceName},
                       {QStringLiteral("device_id"), deviceId}};
}

QString LocationSetResponse::describe() const {
    // The user and the location appear by id, and the message is left out.
    return QStringLiteral("LocationSetResponse(user: %1, location: %2, token: %3, deviceName: %4, deviceId: %5)")
        .arg(QString::number(user.id), QString::number(location.id), maskSecret(token), deviceName, deviceId);
}
