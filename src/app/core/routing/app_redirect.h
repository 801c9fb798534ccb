#pragma once

#include <QString>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/app_session_status.h"
#include "core/routing/app_route.h"

// What the redirect reads: the sign-in status (as the two kinds it tests), the session's
// status and snapshot, and where the user is going.
struct RedirectInput {
    bool authenticated = false;  // signed in as a user
    bool guest = false;          // signed out
    AppSessionStatus sessionStatus = AppSessionStatus::bootstrapping;
    AppSessionSnapshotPtr snapshot;
    QString location;  // the target path, query included
};

// Where to go instead (nothing: stay), and whether the session must first switch to
// personal mode with its active tenant.
struct RedirectDecision {
    std::optional<AppRoute> target;
    bool choosePersonalMode = false;

    bool operator==(const RedirectDecision&) const = default;
    // The target's full path, or nothing to stay.
    std::optional<QString> path() const;
};

// The router's redirect as a pure function: the first rule that applies decides; a
// redirect to the route already targeted is a stay.
RedirectDecision resolveAppRedirect(const RedirectInput& input);
