/*
 * Requests a screen can make about notifications, each a plain value with a text form and
 * equality, gathered in one variant for NotificationOperationsBloc. A default-constructed variant
 * is the started request, the first alternative.
 */
#pragma once

#include <variant>

#include "features/notifications/domain/entities/base_notification_entity.h"

struct NotificationOperationsStarted {
    QString describe() const { return QStringLiteral("NotificationOperationsEvent.started()"); }
    bool operator==(const NotificationOperationsStarted&) const = default;
};
struct NotificationSendResponse {
    SendNotificationResponseParams params;
    /* Held by shared pointer, so the defaulted equality compares which object it is, not the
       contents. */
    NotificationRef notification;
    QString describe() const;
    bool operator==(const NotificationSendResponse&) const = default;
};
struct NotificationGetUploadedFiles {
    QString notificationId;
    QString describe() const {
        return QStringLiteral("NotificationOperationsEvent.getUploadedFiles(notificationId: %1)").arg(notificationId);
    }
    bool operator==(const NotificationGetUploadedFiles&) const = default;
};

using NotificationOperationsEvent =
    std::variant<NotificationOperationsStarted, NotificationSendResponse, NotificationGetUploadedFiles>;
