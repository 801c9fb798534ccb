/*
 * Builds the one-line texts of the binding state from the inside out: each status or choice prints
 * itself, and the state joins those texts with the ones of its two lists. Optional choices that
 * are unset appear as "null".
 */
#include "features/location/api/location_binding_state.h"

#include <QJsonDocument>

#include "core/helpers/describe.h"

namespace {
QString compact(const QJsonObject& json) { return QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)); }
QString flag(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
}  // namespace

QString WizardSelection::describe() const {
    // Passing the values in one arg() call fills the places in a single pass, so a value that
    // itself contains "%2" is not expanded again.
    return QStringLiteral("WizardSelection(isPersonalDevice: %1, tenant: %2, location: %3)")
        .arg(isPersonalDevice ? flag(*isPersonalDevice) : QStringLiteral("null"),
             tenant ? tenant->id : QStringLiteral("null"),
             location ? QString::number(location->id) : QStringLiteral("null"));
}

QString BindStatusSuccess::describe() const {
    return QStringLiteral("BindStatus.success(message: %1, requiresLogout: %2)").arg(compact(message), flag(requiresLogout));
}

QString BindStatusFailure::describe() const {
    return QStringLiteral("BindStatus.failure(failure: %1)").arg(failure.describe());
}

QString BindStatusRenameSuccess::describe() const {
    return QStringLiteral("BindStatus.renameSuccess(message: %1, deviceName: %2)").arg(compact(message), deviceName);
}

QString NameCheckUnavailable::describe() const {
    return QStringLiteral("NameCheckStatus.unavailable(failure: %1)").arg(failure.describe());
}

QString LocationBindingState::describe() const {
    // The leading :: is needed because the member describe() hides the free function that takes
    // the variants.
    return QStringLiteral("LocationBindingState(selection: %1, locations: %2, devices: %3, status: %4, nameCheck: %5)")
        .arg(selection.describe(), locations.describe(), devices.describe(), ::describe(status), ::describe(nameCheck));
}
