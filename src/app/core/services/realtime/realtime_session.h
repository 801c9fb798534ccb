#pragma once

#include <QObject>
#include <QString>
#include <optional>

#include <QCoroTask>

#include "core/app_session/domain/app_session_snapshot.h"

// Which bearer token authorises a channel.
enum class RealtimeTokenKind { user, location };

inline QString realtimeTokenSourceName(RealtimeTokenKind kind) {
    return kind == RealtimeTokenKind::location ? QStringLiteral("location") : QStringLiteral("user");
}

// What the realtime socket reads of the application session: the snapshot and its changes,
// the two bearer tokens (read at the time of use) and the device unbinding. The session
// state holder provides one; tests feed their own.
class RealtimeSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The current snapshot; none before a session exists.
    virtual AppSessionSnapshotPtr snapshot() const = 0;
    // The token, or none when it is not stored. Never logged.
    virtual QCoro::Task<std::optional<QString>> token(RealtimeTokenKind kind) = 0;
    // Asks the session to unbind the device (a device channel was refused).
    virtual void unbindDevice() = 0;

Q_SIGNALS:
    // Every new session state, with its snapshot (none after a sign-out).
    void snapshotChanged(AppSessionSnapshotPtr snapshot);
};
