/*
 * Reads the registered-devices answer from JSON, writes it back and reduces its devices to
 * entities. Reading goes from the outside in: the list is checked first, then each item is checked
 * to be an object and decoded, and the pagination comes last. A failed check throws, so a partly
 * read answer is not returned.
 */
#include "features/location/data/models/location_devices_response.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/json_read.h"
#include "features/location/data/models/location_json.h"

using namespace json_read;

namespace {
QString compact(const QJsonObject& json) { return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)); }
}  // namespace

DeviceModel DeviceModel::fromJson(const QJsonObject& json) {
    // The values follow the field order. Four texts stand in a row, so swapping two of them would
    // still compile and would mix up the fields.
    return DeviceModel{requireInt(json, QStringLiteral("id")),
                       requireString(json, QStringLiteral("device_id")),
                       requireString(json, QStringLiteral("device_name")),
                       requireString(json, QStringLiteral("version")),
                       requireString(json, QStringLiteral("location_id")),
                       requireObject(json, QStringLiteral("location_name"))};
}

QJsonObject DeviceModel::toJson() const {
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("device_id"), deviceId},
                       {QStringLiteral("device_name"), deviceName},
                       {QStringLiteral("version"), version},
                       {QStringLiteral("location_id"), locationId},
                       {QStringLiteral("location_name"), locationName}};
}

QString DeviceModel::describe() const {
    // The texts go to one arg() call, which fills the places in a single pass: a device name that
    // contains "%1" is printed as it is.
    return QStringLiteral("DeviceModel(id: %1, deviceId: %2, deviceName: %3, version: %4, locationId: %5, "
                          "locationName: %6)")
        .arg(QString::number(id), deviceId, deviceName, version, locationId, compact(locationName));
}

size_t qHash(const DeviceModel& model, size_t seed) {
    // Covers the same fields as operator==, so equal models hash alike. The name map goes in as
    // its compact text; QJsonObject keeps its keys sorted, so insertion order does not change the
    // hash.
    return qHashMulti(seed, model.id, model.deviceId, model.deviceName, model.version, model.locationId,
                      compact(model.locationName));
}

Device toEntity(const DeviceModel& model) {
    return Device{model.id, model.deviceId, model.deviceName, model.version, model.locationName};
}

// Leaves the location name out, although the entity holds it.
QString Device::describe() const {
    return QStringLiteral("Device(id: %1, deviceId: %2, deviceName: %3, version: %4)")
        .arg(QString::number(id), deviceId, deviceName, version);
}

LocationDevicesResponse LocationDevicesResponse::fromJson(const QJsonObject& json) {
    LocationDevicesResponse response;
    const QString key = QStringLiteral("location_devices");
    // One bad item throws out of the loop and fails the whole answer; it is not skipped.
    for (const QJsonValue& item : location_json::requireList(json, key))
        response.locationDevices.append(DeviceModel::fromJson(location_json::itemObject(item, key)));
    response.pagination = PaginationModel::fromMap(requireObject(json, QStringLiteral("pagination")));
    return response;
}

QJsonObject LocationDevicesResponse::toJson() const {
    QJsonArray items;
    for (const DeviceModel& device : locationDevices) items.append(device.toJson());
    return QJsonObject{{QStringLiteral("location_devices"), items}, {QStringLiteral("pagination"), pagination.toMap()}};
}

QString LocationDevicesResponse::describe() const {
    // Gives the number of devices, not their contents, so the text stays short for a long list.
    return QStringLiteral("LocationDevicesResponse(locationDevices: %1, pagination: %2)")
        .arg(QString::number(locationDevices.size()), pagination.describe());
}
