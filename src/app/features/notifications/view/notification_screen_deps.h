#pragma once

#include <functional>
#include <memory>

#include "features/notifications/domain/entities/base_notification_entity.h"

class Clock;
class NotificationOperationsBloc;
class NotificationsStramBloc;
class QWidget;
class UploadNotificationHandlerBloc;

// What the notification screens are handed by the feature's registration: the root's three
// state holders, the run's clock, and how the answer sheets open (from a card's context).
struct NotificationScreenDeps {
    std::shared_ptr<NotificationsStramBloc> stream;
    std::shared_ptr<NotificationOperationsBloc> operations;
    std::shared_ptr<UploadNotificationHandlerBloc> upload;
    Clock* clock = nullptr;
    std::function<void(QWidget* context, NotificationRef notification)> openSelection;
    std::function<void(QWidget* context, NotificationRef notification)> openUpload;
};
