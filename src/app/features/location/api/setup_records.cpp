/*
 * Converts domain entities into the wizards' display records and checks a typed device name
 * against them. Missing names are replaced by something printable here, so the views need no
 * fallback of their own. The duplicate check has one core overload working on plain values; the
 * widget overload only looks up the current device name and passes it on.
 */
#include "features/location/api/setup_records.h"

#include <QRegularExpression>

#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/bidi_text.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"

namespace {
const QString kProductWord = QStringLiteral("VANTO");
}

QString SetupTenant::initials() const {
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    // Splitting drops empty parts, so no words means a blank name. Otherwise "north gate shop"
    // gives "NG" and "kiosk" gives "KI"; a single one-letter word gives just that letter.
    if (words.isEmpty()) return kProductWord.left(2).toUpper();
    if (words.size() >= 2) return (words[0].left(1) + words[1].left(1)).toUpper();
    return words[0].left(2).toUpper();
}

SetupTenant toSetupTenant(const TenantEntity& tenant, const QString& languageCode) {
    const QString name = languageCode == QStringLiteral("ar") ? tenant.companyNameAr : tenant.companyNameEn;
    return SetupTenant{tenant.id, name.isEmpty() ? tenant.id : name,
                       tenant.logoSquarePath.isEmpty() ? std::nullopt : std::optional<QString>(tenant.logoSquarePath)};
}

SetupLocation toSetupLocation(const SelectLocationEntity& location, const QString& languageCode) {
    const QString id = QString::number(location.id);
    const QString name = location.getLocalizedName(languageCode);
    // With id 7 and no usable name the title is "#7". The code is wrapped by bidi::ltr because it
    // may follow an Arabic label in right-to-left text.
    return SetupLocation{id, name.isEmpty() ? QStringLiteral("#") + id : name,
                         location.code ? (languageCode == QStringLiteral("ar") ? QStringLiteral("الرمز: ") : QStringLiteral("Code: ")) +
                                             bidi::ltr(*location.code)
                                       : QString()};
}

SetupDevice toSetupDevice(const Device& device, const QString& /*languageCode*/) {
    return SetupDevice{QString::number(device.id), device.deviceName};
}

bool isDeviceNameDuplicate(const QString& typed, const QList<SetupDevice>& devices,
                           const std::optional<QString>& currentDeviceName, bool sameLocation) {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return false;
    const auto same = [&name](const QString& other) {
        // Only the typed name was trimmed, so a stored "Till 1 " has seven characters against six
        // and does not match "till 1".
        return other.size() == name.size() && other.compare(name, Qt::CaseInsensitive) == 0;
    };
    // Must come before the scan, since the list may contain this very device: with current name
    // "Till 1", typing " till 1 " is accepted. An absent current name becomes empty text, which
    // cannot equal the non-empty typed name.
    if (sameLocation && same(currentDeviceName.value_or(QString()))) return false;
    return std::any_of(devices.begin(), devices.end(), [&](const SetupDevice& device) { return same(device.name); });
}

bool isDeviceNameDuplicate(const QString& typed, const QList<SetupDevice>& devices, const QWidget* context,
                           bool sameLocation) {
    std::optional<QString> current;
    if (sameLocation && context) {
        // Without a scope or a snapshot the current name stays empty, and the device's own name
        // then counts as a duplicate if it is listed.
        if (AppSessionScope* scope = AppSessionScope::maybeOf(context); scope && scope->snapshot())
            current = scope->snapshot()->deviceName;
    }
    return isDeviceNameDuplicate(typed, devices, current, sameLocation);
}
