#pragma once

#include <QString>
#include <optional>

#include "core/app_session/domain/app_session_snapshot.h"

// The name patterns of the four channels (deployment configuration).
struct RealtimeChannelPatterns {
    QString presence;        // "tenant" -> tenant id
    QString devicePresence;  // "tenantId" -> tenant id
    QString userPresence;    // "tenant" -> tenant id
    QString notification;    // "tenant" -> tenant id, then "userId" -> socket user id

    static RealtimeChannelPatterns fromEnv();
};

struct RealtimeChannelNames {
    QString presence;
    QString devicePresence;
    QString userPresence;
    QString notification;  // empty without a socket user
};

namespace realtime_channels {

// Replaces the first occurrence of the placeholder: "{name}" when the pattern has it, else the
// bare name.
QString fill(const QString& pattern, const QString& placeholder, const QString& value);

RealtimeChannelNames names(const RealtimeChannelPatterns& patterns, const QString& tenantId,
                           std::optional<int> socketUserId);

// The user the socket listens for: the tenant user id on personal devices (the signed-in
// user without an active tenant), the signed-in user on store devices, none otherwise.
std::optional<int> socketUserId(const AppSessionSnapshot* snapshot);

// The active tenant's id when it is a valid host label; none otherwise.
std::optional<QString> tenantId(const AppSessionSnapshot* snapshot);

}  // namespace realtime_channels
