#pragma once

#include "features/notifications/data/models/notification_model.h"
#include "features/notifications/domain/entities/notification_response_entity.h"

// Wire notifications to entities: one new entity per notification; none for an unknown kind.
struct BaseNotificationEntityMapper {
    static NotificationRef toEntity(const BaseNotification& model);
};

// A page: its known notifications in order, its next page address and the unread count.
NotificationResponseEntity toEntity(const NotificationResponse& response);
