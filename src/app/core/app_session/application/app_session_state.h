#pragma once

#include <QString>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/app_session/domain/app_session_status.h"
#include "core/helpers/failure.h"

// The session state: one of four kinds (its status), each with the snapshot (none before a
// session exists). Two states are equal when they are of the same kind, hold the same snapshot
// object and, for an error, the same failure.
struct AppSessionState {
    AppSessionSnapshotPtr snapshot;
    AppSessionStatus status = AppSessionStatus::bootstrapping;
    // Set only for an error: what failed (its texts never hold a secret).
    std::optional<Failure> failure;

    static AppSessionState bootstrapping(AppSessionSnapshotPtr snapshot = nullptr) {
        return {std::move(snapshot), AppSessionStatus::bootstrapping, {}};
    }
    static AppSessionState idle(AppSessionSnapshotPtr snapshot) {
        return {std::move(snapshot), AppSessionStatus::idle, {}};
    }
    // `snapshot` is the one from before the change being made.
    static AppSessionState processing(AppSessionSnapshotPtr snapshot) {
        return {std::move(snapshot), AppSessionStatus::processing, {}};
    }
    static AppSessionState error(Failure failure, AppSessionSnapshotPtr snapshot) {
        return {std::move(snapshot), AppSessionStatus::error, std::move(failure)};
    }

    bool isIdle() const { return status == AppSessionStatus::idle; }
    bool isBusy() const { return status == AppSessionStatus::processing || status == AppSessionStatus::bootstrapping; }

    bool operator==(const AppSessionState& other) const {
        return status == other.status && snapshot == other.snapshot && failure == other.failure;
    }
    // "AppSessionState.idle(snapshot: …)", "AppSessionState.error(cause: …, snapshot: …)".
    QString describe() const;
};
