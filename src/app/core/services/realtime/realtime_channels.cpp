/*
 * Turns the configured patterns and the current session into channel names. tenantId and
 * socketUserId read the session snapshot and give none when it is null; names puts such values
 * into the patterns through fill. No state is kept between calls.
 */
#include "core/services/realtime/realtime_channels.h"

#include "core/env/env.h"
#include "core/networking/tenant_host.h"

RealtimeChannelPatterns RealtimeChannelPatterns::fromEnv() {
    // Filled by position: the order must follow the struct's fields, and as all are strings the
    // compiler would not notice a swap.
    return {Env::presenceChannel(), Env::devicePresenceChannel(), Env::userPresenceChannel(),
            Env::notificationChannel()};
}

namespace realtime_channels {

QString fill(const QString& pattern, const QString& placeholder, const QString& value) {
    const QString braced = QLatin1Char('{') + placeholder + QLatin1Char('}');
    // The braces are replaced along with the name: "presence-{tenant}" and "presence-tenant" both
    // give "presence-acme" for "acme".
    const QString& token = pattern.contains(braced) ? braced : placeholder;
    const qsizetype at = pattern.indexOf(token);
    if (at < 0) return pattern;
    QString filled = pattern;
    return filled.replace(at, token.size(), value);
}

RealtimeChannelNames names(const RealtimeChannelPatterns& patterns, const QString& tenantId,
                           std::optional<int> socketUserId) {
    const QString tenant = QStringLiteral("tenant");
    RealtimeChannelNames names;
    names.presence = fill(patterns.presence, tenant, tenantId);
    names.devicePresence = fill(patterns.devicePresence, QStringLiteral("tenantId"), tenantId);
    names.userPresence = fill(patterns.userPresence, tenant, tenantId);
    if (socketUserId)
        names.notification = fill(fill(patterns.notification, tenant, tenantId), QStringLiteral("userId"),
                                  QString::number(*socketUserId));
    return names;
}

std::optional<int> socketUserId(const AppSessionSnapshot* snapshot) {
    if (!snapshot) return std::nullopt;
    switch (snapshot->deviceMode) {
        case DeviceMode::personal:
        case DeviceMode::locationPersonal:
            // Without an active tenant the signed-in user's own id stands in.
            return snapshot->activeTenant ? snapshot->activeTenant->userId : snapshot->user.id;
        case DeviceMode::store: return snapshot->user.id;
        case DeviceMode::unClaimed: return std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> tenantId(const AppSessionSnapshot* snapshot) {
    // An id that is no valid label gives none, just like a missing tenant.
    if (!snapshot || !snapshot->activeTenant || !isValidTenantLabel(snapshot->activeTenant->id)) return std::nullopt;
    return snapshot->activeTenant->id;
}

}  // namespace realtime_channels
