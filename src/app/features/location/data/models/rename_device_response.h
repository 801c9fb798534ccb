#pragma once

#include <QJsonObject>
#include <QString>

#include "core/networking/base_to_json_model.h"

// The answer of the device rename, read by hand: a missing or null key gives the empty value, a
// value of another type (a number for "device_name", a list for "message") is a JsonReadError.
struct RenameDeviceResponse : BaseToJsonModel {
    QString deviceName;
    QString deviceId;
    QJsonObject message;

    static RenameDeviceResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const RenameDeviceResponse& o) const {
        return deviceName == o.deviceName && deviceId == o.deviceId && message == o.message;
    }
};
