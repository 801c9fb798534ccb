#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "core/app_session/domain/tenant_entity.h"
#include "features/location/api/device.h"
#include "features/location/api/select_location_entity.h"

class QWidget;

// The setup wizards' view records: made fresh on every rebuild, ids carried as text.
struct SetupTenant {
    QString id;
    QString name;
    std::optional<QString> logoPath;

    // Two capitals: the first letters of the first two words, or the first two of a single word;
    // "VA" for a blank name.
    QString initials() const;
    bool operator==(const SetupTenant&) const = default;
};

struct SetupLocation {
    QString id;
    QString name;
    QString subtitle;  // "Code: …", or empty
    bool operator==(const SetupLocation&) const = default;
};

struct SetupDevice {
    QString id;
    QString name;
    bool operator==(const SetupDevice&) const = default;
};

// The name of the language (no fall-back to the other one), else the id; the square logo when set.
SetupTenant toSetupTenant(const TenantEntity& tenant, const QString& languageCode);
// The localized name, else "#" and the id.
SetupLocation toSetupLocation(const SelectLocationEntity& location, const QString& languageCode);
SetupDevice toSetupDevice(const Device& device, const QString& languageCode);

// Whether the typed name (trimmed, any case) is a registered device's name (any case, not
// trimmed). A blank name never clashes; with `sameLocation`, the device's own current name does not.
bool isDeviceNameDuplicate(const QString& typed, const QList<SetupDevice>& devices,
                           const std::optional<QString>& currentDeviceName, bool sameLocation = false);
// The same, reading the current device name from the session snapshot above `context`.
bool isDeviceNameDuplicate(const QString& typed, const QList<SetupDevice>& devices, const QWidget* context,
                           bool sameLocation = false);
