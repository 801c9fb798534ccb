#pragma once

#include <functional>

#include "core/app_session/domain/app_session_snapshot.h"

// Where the REST side reads the current session snapshot (none before a session exists).
// The session state holder provides one; tests give a snapshot directly.
class SessionSnapshotSource {
public:
    virtual ~SessionSnapshotSource() = default;
    virtual AppSessionSnapshotPtr currentSnapshot() const = 0;
};

// A source over a function, or over a fixed snapshot.
class FunctionSnapshotSource final : public SessionSnapshotSource {
public:
    explicit FunctionSnapshotSource(std::function<AppSessionSnapshotPtr()> read) : read_(std::move(read)) {}
    explicit FunctionSnapshotSource(AppSessionSnapshotPtr fixed)
        : read_([fixed = std::move(fixed)] { return fixed; }) {}
    AppSessionSnapshotPtr currentSnapshot() const override { return read_ ? read_() : nullptr; }

private:
    std::function<AppSessionSnapshotPtr()> read_;
};
