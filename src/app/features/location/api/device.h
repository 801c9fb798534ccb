#pragma once

#include <QJsonObject>
#include <QString>

// A device registered at a location, as the registered-devices list shows it.
struct Device {
    int id = 0;
    QString deviceId;
    QString deviceName;
    QString version;
    QJsonObject locationName;  // by language code

    QString describe() const;
    bool operator==(const Device&) const = default;
};
