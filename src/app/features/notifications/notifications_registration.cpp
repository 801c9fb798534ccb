/*
 * Tells the service locator how to build the notifications feature, from the HTTP client through
 * the data source and repository to the use cases and state holders. Dependencies are looked up
 * inside the builder functions, not while registering, so the rows do not depend on their order
 * here. The builders hold the locator by reference, which must therefore outlive them.
 */
#include "features/notifications/notifications_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_client_http.h"
#include "core/routing/root_navigator.h"
#include "features/notifications/data/datasources/notification_data_source.h"
#include "features/notifications/data/repositories/notifications_repository_impl.h"
#include "features/notifications/data/services/preview_downloader.h"
#include "features/notifications/view/state/notification_operations_bloc.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/state/upload_notification_handler_bloc.h"
#include "ui_kit/widgets/context_extension.h"
#include "ui_kit/widgets/feedback/custom_snack_bar_overlay.h"

namespace {

// Fits use cases whose constructor takes just the shared repository; one that needs more must be
// registered by hand.
template <class UseCase>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<NotificationsRepository>()); });
}

// A toast on the root's navigator in its language; nothing without a navigator.
std::function<void(const LocalizedMap&, bool)> toastOnNavigator(std::shared_ptr<RootNavigator> root) {
    return [root = std::move(root)](const LocalizedMap& text, bool isError) {
        // The router is looked up when a toast is due, not when the function is made, so the
        // holder can be built before there is a navigator. The captured pointer keeps the
        // RootNavigator alive.
        AppRouter* navigator = root->router();
        if (!navigator) return;
        const QString shown = text.of(ctx::locale(navigator));
        // A message with no text for the navigator's language shows no toast rather than a blank
        // one.
        if (!shown.isEmpty()) showCustomSnackBarOverlay(navigator, shown, isError);
    };
}

}  // namespace

void registerNotifications(ServiceLocator& l) {
    l.registerLazySingleton<NotificationDataSource>(
        [&l] { return std::make_shared<NotificationDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<NotificationsRepository>(
        [&l] { return std::make_shared<NotificationsRepositoryImpl>(l.get<NotificationDataSource>()); });
    registerUseCase<GetNotificationsListUseCase>(l);
    registerUseCase<NotificationSendResponseUseCase>(l);
    registerUseCase<GetUploadedFilesUsecase>(l);
    l.registerFactory<NotificationsStramBloc>([&l] {
        // The clock is passed by reference, without a share in its ownership as the other
        // arguments have, so it must stay alive as long as the holder uses it.
        return std::make_shared<NotificationsStramBloc>(l.get<GetNotificationsListUseCase>(), l.get<NotificationOperationsBloc>(),
                                                        l.get<AppSessionBloc>(), *l.get<Clock>());
    });
    l.registerLazySingleton<NotificationOperationsBloc>([&l] {
        return std::make_shared<NotificationOperationsBloc>(l.get<GetUploadedFilesUsecase>(),
                                                            l.get<NotificationSendResponseUseCase>(),
                                                            toastOnNavigator(l.get<RootNavigator>()));
    });
    l.registerLazySingleton<PreviewDownloader>([&l] { return std::make_shared<PreviewDownloader>(*l.get<Clock>()); });
    l.registerFactory<UploadNotificationHandlerBloc>([] { return std::make_shared<UploadNotificationHandlerBloc>(); });
}
