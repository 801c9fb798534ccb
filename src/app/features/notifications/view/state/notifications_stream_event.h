/*
 * Messages that drive NotificationsStramBloc: loading pages, applying one live change, or emptying
 * everything. They carry no page number or cursor, because the holder keeps its own place in each
 * list.
 */
#pragma once

#include <variant>

#include "features/notifications/domain/entities/base_notification_entity.h"

// Clears both lists and queues a first-page load for each, the history before the inbox.
struct NotificationsInitialize {
    QString describe() const { return QStringLiteral("NotificationsStreamEvent.initialize()"); }
    bool operator==(const NotificationsInitialize&) const = default;
};
// Loads the first page when the inbox is empty and the next one otherwise; once the last page is
// in, it does nothing.
struct GetInboxNotifications {
    QString describe() const { return QStringLiteral("NotificationsStreamEvent.getInboxNotifications()"); }
    bool operator==(const GetInboxNotifications&) const = default;
};
struct GetHistNotifications {
    QString describe() const { return QStringLiteral("NotificationsStreamEvent.getHistNotifications()"); }
    bool operator==(const GetHistNotifications&) const = default;
};
// A live notification (insert) or an answered informative one moving to the history.
struct NotificationsRealTimeUpdate {
    // The holder drops the event when this is null.
    NotificationRef notification;
    // True puts the notification on top of the inbox; false takes it out of there and into the
    // history.
    bool isInsert = true;
    QString describe() const {
        return QStringLiteral("NotificationsStreamEvent.realTimeUpdate(notification: %1, isInsert: %2)")
            .arg(notification ? notification->describe() : QStringLiteral("null"),
                 isInsert ? QStringLiteral("true") : QStringLiteral("false"));
    }
    bool operator==(const NotificationsRealTimeUpdate&) const = default;
};
// The session ended or changed: both lists and the count are emptied.
struct NotificationsReset {
    QString describe() const { return QStringLiteral("NotificationsStreamEvent.reset()"); }
    bool operator==(const NotificationsReset&) const = default;
};

using NotificationsStreamEvent = std::variant<NotificationsInitialize, GetInboxNotifications, GetHistNotifications,
                                              NotificationsRealTimeUpdate, NotificationsReset>;
