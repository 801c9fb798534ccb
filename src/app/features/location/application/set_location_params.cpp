/*
 * Builds the bind request's body and a log text for the same parameters. The body carries the real
 * location token, while the log text masks both credentials.
 */
#include "features/location/application/set_location_params.h"

#include "core/helpers/secret_mask.h"

OrderedJsonObject SetLocationParams::toJson(const QString& version) const {
    OrderedJsonObject body;
    body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("version"), version);
    body.insert(QStringLiteral("device_name"), deviceName);
    // A new device has no earlier binding to name, so it sends its tenant; a known one sends its
    // device id and current token instead.
    if (isNewDevice) {
        body.insert(QStringLiteral("tenant"), tenant);
    } else {
        body.insert(QStringLiteral("device_id"), ordered_json::orNull(deviceId));
        body.insert(QStringLiteral("token"), ordered_json::orNull(token));
    }
    return body;
}

QString SetLocationParams::applicationVersion() {
    const QString full = QStringLiteral(VANTO_VERSION);
    // Keeps what precedes the first plus sign: "1.4.0+27" becomes "1.4.0", and a version without a
    // plus sign stays whole.
    return full.section(QLatin1Char('+'), 0, 0);
}

QString SetLocationParams::describe() const {
    const auto mask = [](const std::optional<QString>& secret) { return secret ? maskSecret(*secret) : QStringLiteral("null"); };
    return QStringLiteral("SetLocationParams(tenant: %1, id: %2, isNewDevice: %3, deviceName: %4, deviceId: %5, "
                          "token: %6, adminToken: %7)")
        .arg(tenant, QString::number(id), isNewDevice ? QStringLiteral("true") : QStringLiteral("false"), deviceName,
             deviceId.value_or(QStringLiteral("null")), mask(token), mask(adminToken));
}
