#pragma once

#include "features/notifications/view/notification_screen_deps.h"

class QWidget;

// The notification screens as the application root hands them out: the root's holders above
// the context, the run's clock from its scope, and the answer sheets.
namespace notification_screens {

NotificationScreenDeps depsFor(QWidget* context);
// The same with the selection and upload sheets opening from the cards.
NotificationScreenDeps withSheets(NotificationScreenDeps deps);
// The bell's action: the list modal over the context's window.
void showNotificationList(QWidget* context);

}  // namespace notification_screens
