#pragma once

#include <QString>
#include <variant>

// Starts the version report.
struct LandingStarted {
    bool operator==(const LandingStarted&) const = default;
    QString describe() const { return QStringLiteral("LandingEvent.started()"); }
};
// Reports the running version to the server (sent before the admin panel opens).
struct LandingUpdateVersion {
    bool operator==(const LandingUpdateVersion&) const = default;
    QString describe() const { return QStringLiteral("LandingEvent.updateVersion()"); }
};
using LandingEvent = std::variant<LandingStarted, LandingUpdateVersion>;
