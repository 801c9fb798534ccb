/*
 * Converts the device-name answer from JSON, back to JSON and to a log text; the message stays a
 * raw JSON object throughout.
 */
#include "features/location/data/models/check_device_name_response.h"

#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "core/helpers/ordered_json.h"

using namespace json_read;

CheckDeviceNameResponse CheckDeviceNameResponse::fromJson(const QJsonObject& json) {
    // The leading {} initialises the base class; the values after it must keep the order in which
    // the fields are declared.
    return CheckDeviceNameResponse{{},
                                   requireString(json, QStringLiteral("status")),
                                   requireObject(json, QStringLiteral("message")),
                                   optString(json, QStringLiteral("type"))};
}

QJsonObject CheckDeviceNameResponse::toJson() const {
    return QJsonObject{{QStringLiteral("status"), status},
                       {QStringLiteral("message"), message},
                       {QStringLiteral("type"), ordered_json::orNull(type)}};
}

QString CheckDeviceNameResponse::describe() const {
    // The message is printed as compact JSON, and a missing type as the word null.
    return QStringLiteral("CheckDeviceNameResponse(status: %1, message: %2, type: %3)")
        .arg(status, QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)),
             type.value_or(QStringLiteral("null")));
}
