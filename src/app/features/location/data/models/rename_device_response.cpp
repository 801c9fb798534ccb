/*
 * Decodes the answer of the device rename with lenient rules of its own, in place of the strict
 * readers the other location models use. Absent keys leave empty values, while a wrong type
 * throws.
 */
#include "features/location/data/models/rename_device_response.h"

#include "core/helpers/json_read.h"

namespace {

bool absent(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Marked noreturn because callers go straight on after their type check and rely on not coming
// back.
[[noreturn]] void wrongType(const QString& key, const char* expected) {
    throw JsonReadError(QStringLiteral("JSON field \"%1\" is not %2").arg(key, QLatin1String(expected)).toStdString());
}

QString textOrEmpty(const QJsonObject& json, const QString& key) {
    const QJsonValue value = json.value(key);
    if (absent(value)) return {};
    if (!value.isString()) wrongType(key, "a text");
    return value.toString();
}

}  // namespace

RenameDeviceResponse RenameDeviceResponse::fromJson(const QJsonObject& json) {
    RenameDeviceResponse response;
    response.deviceName = textOrEmpty(json, QStringLiteral("device_name"));
    response.deviceId = textOrEmpty(json, QStringLiteral("device_id"));
    const QString key = QStringLiteral("message");
    const QJsonValue message = json.value(key);
    // An absent message leaves the default empty object in place; the type is checked just for a
    // value that is there.
    if (!absent(message)) {
        if (!message.isObject()) wrongType(key, "a map");
        response.message = message.toObject();
    }
    return response;
}

// Writes the three keys even when they were absent on reading: an answer read from {} is written
// with two empty texts and an empty object.
QJsonObject RenameDeviceResponse::toJson() const {
    return QJsonObject{{QStringLiteral("device_name"), deviceName},
                       {QStringLiteral("device_id"), deviceId},
                       {QStringLiteral("message"), message}};
}

QString RenameDeviceResponse::describe() const {
    return QStringLiteral("RenameDeviceResponse(deviceName: %1, deviceId: %2)").arg(deviceName, deviceId);
}
