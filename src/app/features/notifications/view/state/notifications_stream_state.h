/*
 * Snapshots that NotificationsStramBloc publishes for views, with a separate variant for each list
 * so that one can fail or load while the other stays shown. A new snapshot replaces the whole
 * state.
 */
#pragma once

#include <optional>
#include <variant>

#include "core/helpers/failure.h"
#include "features/notifications/domain/entities/base_notification_entity.h"

struct NotificationsStreamInitial {
    QString describe() const { return QStringLiteral("NotificationsStreamState.initial()"); }
    bool operator==(const NotificationsStreamInitial&) const = default;
};
// A change is under way; the list is what was shown before it.
struct NotificationsStreamLoading {
    // Empty optional on the first load, an empty list on a reload, and the current entries during
    // a live change.
    std::optional<NotificationList> notifications;
    QString describe() const;
    bool operator==(const NotificationsStreamLoading&) const = default;
};
struct NotificationsStreamLoaded {
    NotificationList notifications;
    // True once the server has named no next page.
    bool hasReachedMax = false;
    QString describe() const;
    bool operator==(const NotificationsStreamLoaded&) const = default;
};
struct NotificationsStreamError {
    Failure failure;
    QString icon;
    QString describe() const;
    bool operator==(const NotificationsStreamError&) const = default;
};

using NotificationsStreamState =
    std::variant<NotificationsStreamInitial, NotificationsStreamLoading, NotificationsStreamLoaded, NotificationsStreamError>;

// The inbox, the history and the unread count shown on the bell.
struct NotificationsFeatureState {
    NotificationsStreamState inBoxNotifications;
    NotificationsStreamState historyNotifications;
    // Set from the server with every loaded page, then raised or lowered by one as live changes
    // are applied.
    int unreadCount = 0;
    QString describe() const;
    bool operator==(const NotificationsFeatureState&) const = default;
};
