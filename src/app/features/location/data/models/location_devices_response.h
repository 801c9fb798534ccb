#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "core/networking/base_to_json_model.h"
#include "core/networking/paging/pagination_model.h"
#include "features/location/api/device.h"

// One registered device on the wire; every key is required ("location_id" is read as text).
struct DeviceModel {
    int id = 0;
    QString deviceId;
    QString deviceName;
    QString version;
    QString locationId;
    QJsonObject locationName;

    static DeviceModel fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const DeviceModel&) const = default;
};

size_t qHash(const DeviceModel& model, size_t seed = 0);

// The entity, without the location id.
Device toEntity(const DeviceModel& model);

// The answer of the registered-devices list: "location_devices" and "pagination".
struct LocationDevicesResponse : BaseToJsonModel {
    QList<DeviceModel> locationDevices;
    PaginationModel pagination;

    static LocationDevicesResponse fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    QString describe() const;
    bool operator==(const LocationDevicesResponse& o) const {
        return locationDevices == o.locationDevices && pagination == o.pagination;
    }
};
