#pragma once

#include "features/notifications/view/notification_screen_deps.h"

// Opens the notification list in the adaptive modal (a side sheet at the end edge on wide
// classes, a bottom sheet on handheld and mobile ones) and returns at once.
class NotificationListModal {
public:
    static void show(QWidget* context, NotificationScreenDeps deps);
};
