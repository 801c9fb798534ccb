/*
 * Models the binding as plain values that are compared by content. Each of the two outcomes is a
 * variant, so exactly one alternative is held and a message or failure exists only together with
 * the outcome it belongs to. The bind status and the name check are separate fields, so one can
 * change without resetting the other. A fresh state has no choices made and is idle in both.
 */
#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>
#include <variant>

#include "core/app_session/domain/tenant_entity.h"
#include "core/helpers/failure.h"
#include "core/networking/paging/paged_async.h"
#include "features/location/api/device.h"
#include "features/location/api/select_location_entity.h"

// The choices made so far; each empty until chosen.
struct WizardSelection {
    // Empty differs from false: testing the optional itself asks whether a choice was made, and
    // only the dereferenced value tells which one. Dereference it only after that test.
    std::optional<bool> isPersonalDevice;  // true: the user's own device; false: a shared store device
    std::optional<TenantEntity> tenant;
    std::optional<SelectLocationEntity> location;
    QString describe() const;
    bool operator==(const WizardSelection&) const = default;
};

// The outcome of the last bind or rename.
struct BindStatusIdle {
    // With no fields, two idle values are always equal; the variant's comparison first checks
    // which alternative is held, then its contents.
    bool operator==(const BindStatusIdle&) const = default;
    QString describe() const { return QStringLiteral("BindStatus.idle()"); }
};
struct BindStatusSubmitting {
    bool operator==(const BindStatusSubmitting&) const = default;
    QString describe() const { return QStringLiteral("BindStatus.submitting()"); }
};
struct BindStatusSuccess {
    QJsonObject message;
    // Takes part in equality, so two successes with the same message but a different flag are
    // different states.
    bool requiresLogout = false;
    bool operator==(const BindStatusSuccess&) const = default;
    QString describe() const;
};
struct BindStatusFailure {
    Failure failure;
    bool operator==(const BindStatusFailure&) const = default;
    QString describe() const;
};
struct BindStatusRenaming {
    bool operator==(const BindStatusRenaming&) const = default;
    QString describe() const { return QStringLiteral("BindStatus.renaming()"); }
};
struct BindStatusRenameSuccess {
    QJsonObject message;
    QString deviceName;
    bool operator==(const BindStatusRenameSuccess&) const = default;
    QString describe() const;
};
using BindStatus = std::variant<BindStatusIdle, BindStatusSubmitting, BindStatusSuccess, BindStatusFailure,
                                BindStatusRenaming, BindStatusRenameSuccess>;

// The outcome of the last device-name check.
struct NameCheckIdle {
    bool operator==(const NameCheckIdle&) const = default;
    QString describe() const { return QStringLiteral("NameCheckStatus.idle()"); }
};
struct NameCheckChecking {
    bool operator==(const NameCheckChecking&) const = default;
    QString describe() const { return QStringLiteral("NameCheckStatus.checking()"); }
};
struct NameCheckAvailable {
    bool operator==(const NameCheckAvailable&) const = default;
    QString describe() const { return QStringLiteral("NameCheckStatus.available()"); }
};
struct NameCheckUnavailable {
    Failure failure;
    bool operator==(const NameCheckUnavailable&) const = default;
    QString describe() const;
};
using NameCheckStatus = std::variant<NameCheckIdle, NameCheckChecking, NameCheckAvailable, NameCheckUnavailable>;

// The binding state: the choices, the two paged lists, the last name check and the last bind or rename.
struct LocationBindingState {
    WizardSelection selection;
    PagedSlice<SelectLocationEntity> locations;
    PagedSlice<Device> devices;
    BindStatus status = BindStatusIdle{};
    NameCheckStatus nameCheck = NameCheckIdle{};

    // True for a bind in progress only: while BindStatusRenaming is held this returns false, so
    // code that must wait for a rename has to test for that alternative itself.
    bool isSubmitting() const { return std::holds_alternative<BindStatusSubmitting>(status); }
    bool isChecking() const { return std::holds_alternative<NameCheckChecking>(nameCheck); }
    QString describe() const;
    // Compares the choices, both lists and both outcomes. A field added here joins the comparison
    // by itself, but describe() has to be extended by hand.
    bool operator==(const LocationBindingState&) const = default;
};
