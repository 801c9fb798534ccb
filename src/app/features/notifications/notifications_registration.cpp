#include "features/notifications/notifications_registration.h"

#include "features/notifications/view/notification_operations_bloc.h"
#include "features/notifications/view/notifications_stram_bloc.h"
#include "features/notifications/view/upload_notification_handler_bloc.h"
#include "core/helpers/service_locator.h"

void registerNotifications(ServiceLocator& l) {
    l.registerFactory<NotificationsStramBloc>([] { return std::make_shared<NotificationsStramBloc>(); });
    l.registerLazySingleton<NotificationOperationsBloc>([] { return std::make_shared<NotificationOperationsBloc>(); });
    l.registerFactory<UploadNotificationHandlerBloc>([] { return std::make_shared<UploadNotificationHandlerBloc>(); });
}
