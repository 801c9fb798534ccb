#pragma once

#include <QString>
#include <optional>

#include "core/networking/http_types.h"

// The device-name check at a location. `adminToken` selects the bearer only: masked in describe().
struct CheckDeviceNameParams {
    int locationId = 0;
    QString deviceName;
    QString tenant;
    std::optional<QString> adminToken;

    // "location_id", "device_name".
    QueryParams toQuery() const;
    QString describe() const;
    bool operator==(const CheckDeviceNameParams&) const = default;
};
