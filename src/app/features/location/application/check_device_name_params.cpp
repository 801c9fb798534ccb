/*
 * Splits the check's data: only location and name enter the query, while tenant and admin token
 * are left for the data source to set as request options.
 */
#include "features/location/application/check_device_name_params.h"

#include "core/helpers/secret_mask.h"

QueryParams CheckDeviceNameParams::toQuery() const {
    return QueryParams{{QStringLiteral("location_id"), locationId}, {QStringLiteral("device_name"), deviceName}};
}

QString CheckDeviceNameParams::describe() const {
    return QStringLiteral("CheckDeviceNameParams(locationId: %1, deviceName: %2, tenant: %3, adminToken: %4)")
        .arg(QString::number(locationId), deviceName, tenant,
             adminToken ? maskSecret(*adminToken) : QStringLiteral("null"));
}
