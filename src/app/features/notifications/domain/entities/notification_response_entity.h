/*
 * Pairs one page of shared notification pointers with the unread count, so copying a response does
 * not copy its notifications.
 */
#pragma once

#include <optional>

#include "features/notifications/domain/entities/base_notification_entity.h"

// One page of a notification list.
struct NotificationsListEntity {
    NotificationList notifications;
    std::optional<QString> nextPageUrl;
};

struct NotificationResponseEntity {
    NotificationsListEntity notificationsList;
    int unreadCount = 0;
};
