#pragma once

#include "features/notifications/view/notification_screen_deps.h"

#include <functional>

class Clock;
class QWidget;
class RootHolders;

// The notification screens as the application root hands them out: the root's holders, the
// run's clock, the platform's pickers and the answer sheets.
namespace notification_screens {

// The screens' needs over a root's holders, read when a screen opens; the rows are checked here
// (one missing fails, naming its type).
std::function<NotificationScreenDeps()> rootDeps(RootHolders& holders, Clock& clock);
// Without a root: the platform's file dialog, the picked files' reader, the external opener and
// the sheets.
NotificationScreenDeps baseDeps();
// The selection and upload sheets opening from the cards.
NotificationScreenDeps withSheets(NotificationScreenDeps deps);
// The bell's action: the list modal over the context's window.
void showNotificationList(QWidget* context, NotificationScreenDeps deps);

}  // namespace notification_screens
