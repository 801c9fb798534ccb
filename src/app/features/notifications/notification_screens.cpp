#include "features/notifications/notification_screens.h"

#include <QWidget>

#include "core/helpers/clock.h"
#include "core/state/root_holders.h"
#include "core/state/scope.h"
#include "features/notifications/view/notification_list_modal.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"

namespace notification_screens {

NotificationScreenDeps depsFor(QWidget* context) {
    NotificationScreenDeps deps;
    deps.stream = RootHolders::readIfRegistered<NotificationsStramBloc>(context);
    deps.operations = RootHolders::readIfRegistered<NotificationOperationsBloc>(context);
    deps.upload = RootHolders::readIfRegistered<UploadNotificationHandlerBloc>(context);
    deps.clock = Scope::maybeOf<Clock>(context);
    return deps;
}

void showNotificationList(QWidget* context) {
    NotificationScreenDeps deps = depsFor(context);
    if (!deps.stream || !deps.clock) return;
    NotificationListModal::show(context, std::move(deps));
}

}  // namespace notification_screens
