#pragma once

#include <QString>
#include <optional>

#include "core/helpers/ordered_json.h"

// The device bind. Two requests are the same bind when tenant, location and device id match.
// `token` (the current location token) and `adminToken` are credentials: masked in describe().
struct SetLocationParams {
    QString tenant;
    int id = 0;
    bool isNewDevice = false;
    QString deviceName;
    std::optional<QString> deviceId;
    std::optional<QString> token;
    std::optional<QString> adminToken;  // selects the bearer only; never in the body

    // The body, in this order: "id", "version", "device_name", then "tenant" for a new device,
    // else "device_id" and "token" (null when absent). The server expects the current token here:
    // the body is never logged.
    OrderedJsonObject toJson(const QString& version = applicationVersion()) const;
    // The plain version of the build, without a build number.
    static QString applicationVersion();

    QString describe() const;
    bool operator==(const SetLocationParams& other) const {
        return tenant == other.tenant && id == other.id && deviceId == other.deviceId;
    }
};
