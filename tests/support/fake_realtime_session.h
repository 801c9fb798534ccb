#pragma once

#include <QString>
#include <optional>

#include "core/services/realtime/realtime_session.h"

// A realtime session the test sets: its snapshot, its two tokens, and how often it was asked to
// unbind the device.
class FakeRealtimeSession final : public RealtimeSession {
public:
    AppSessionSnapshotPtr snapshot() const override { return snapshot_; }
    QCoro::Task<std::optional<QString>> token(RealtimeTokenKind kind) override {
        // A copy: QCoro moves from a non-const lvalue given to co_return.
        co_return std::optional<QString>(kind == RealtimeTokenKind::location ? locationToken : userToken);
    }
    void unbindDevice() override { ++unbinds; }

    void set(AppSessionSnapshotPtr snapshot) {
        snapshot_ = std::move(snapshot);
        Q_EMIT snapshotChanged(snapshot_);
    }

    // A session of a device in this mode, signed in to the tenant (none: no tenant).
    static AppSessionSnapshotPtr snapshotOf(DeviceMode mode, std::optional<QString> tenant = QStringLiteral("acme"),
                                            int tenantUserId = 77, int userId = 5) {
        auto snapshot = std::make_shared<AppSessionSnapshot>();
        snapshot->user.id = userId;
        snapshot->deviceMode = mode;
        if (tenant) {
            TenantEntity entity;
            entity.id = *tenant;
            entity.userId = tenantUserId;
            snapshot->activeTenant = entity;
        }
        return snapshot;
    }

    std::optional<QString> userToken = QStringLiteral("user-token");
    std::optional<QString> locationToken = QStringLiteral("location-token");
    int unbinds = 0;

private:
    AppSessionSnapshotPtr snapshot_;
};
