#pragma once

#include <QJsonObject>
#include <QString>

#include "core/networking/base_to_json_model.h"
#include "features/authenticate/api/sign_in_records.h"

// The answer of the device bind. "user" and "location" are the sign-in answer's records; every
// key is required. `token` is the device's new location token: masked in describe().
struct LocationSetResponse : BaseToJsonModel {
    auth_models::User user;
    LocationEntity location;
    QString token;
    QJsonObject message;
    QString deviceName;  // "device_name"
    QString deviceId;    // "device_id"

    static LocationSetResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const LocationSetResponse& o) const {
        return user == o.user && location == o.location && token == o.token && message == o.message &&
               deviceName == o.deviceName && deviceId == o.deviceId;
    }
};
