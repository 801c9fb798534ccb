/*
 * Registers what the tasks feature needs in the service locator and ties its two pages to their
 * routes. The makers run on first use and fetch their own dependencies from the locator, so the
 * chain from REST client through remote source and repository to the use cases is built on demand.
 * The pages do not ask the locator for a TasksBloc: they read the one held at the root, so the
 * list and the details share one state. The locator is captured by reference and must outlive the
 * makers.
 */
#include "core/networking/network_transport.h"
#include "features/task_management/task_management_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/networking/rest_client_http.h"
#include "core/routing/root_navigator.h"
#include <QPointer>

#include "core/helpers/detached.h"
#include "core/state/root_holders.h"
#include "features/task_management/data/datasources/remote_tasks_source.h"
#include "features/task_management/data/datasources/task_attachment_downloader.h"
#include "features/task_management/view/pages/task_details_page.h"
#include "features/task_management/view/pages/tasks_page.h"
#include "features/task_management/data/repositories/tasks_repository_impl.h"
#include "features/task_management/view/state/navigator_task_view_closer.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace {

// The repository is looked up inside the maker, so registering a use case does not yet create the
// repository or its network source.
template <class UseCase>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<TasksRepository>()); });
}

// Declared ahead because registerTaskManagement calls it before its definition; both unnamed
// namespace blocks are the same namespace within this source.
void addTaskRoutes(ServiceLocator& l);

}  // namespace

void registerTaskManagement(ServiceLocator& l) {
    l.registerLazySingleton<RemoteTasksSource>(
        [&l] { return std::make_shared<RemoteTasksSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<TasksRepository>(
        [&l] { return std::make_shared<TasksRepositoryImpl>(l.get<RemoteTasksSource>()); });
    registerUseCase<UserTasksUsecase>(l);
    registerUseCase<TeamTasksUsecase>(l);
    registerUseCase<ReporterTasksUsecase>(l);
    registerUseCase<ShowTaskUsecase>(l);
    registerUseCase<FetchCommentUseCase>(l);
    registerUseCase<TaskDropdownsUsecase>(l);
    registerUseCase<UpdateTaskUsecase>(l);
    registerUseCase<AddCommentUsecase>(l);
    l.registerLazySingleton<TaskAttachmentSource>([&l] {
        // Without a registered NetworkTransport the downloader receives a null manager; with one,
        // it owns the manager made for it.
        std::unique_ptr<QNetworkAccessManager> network =
            l.isRegistered<NetworkTransport>() ? l.get<NetworkTransport>()->make() : nullptr;
        return std::make_shared<TaskAttachmentDownloader>(*l.get<Clock>(), std::move(network));
    });
    l.registerLazySingleton<TaskViewCloser>([&l] {
        // The closer gets a function instead of a router, so the router is asked for at the time
        // of closing and not when the closer is made.
        return std::make_shared<NavigatorTaskViewCloser>([root = l.get<RootNavigator>()] { return root->router(); });
    });
    // A factory gives a new bloc on every request, unlike the singletons above, so code that needs
    // the shared state has to go through the root's holder.
    l.registerFactory<TasksBloc>([&l] {
        TasksBloc::UseCases useCases{l.get<AddCommentUsecase>(),    l.get<FetchCommentUseCase>(),
                                     l.get<ReporterTasksUsecase>(), l.get<ShowTaskUsecase>(),
                                     l.get<TaskDropdownsUsecase>(), l.get<TeamTasksUsecase>(),
                                     l.get<UpdateTaskUsecase>(),    l.get<UserTasksUsecase>()};
        return std::make_shared<TasksBloc>(std::move(useCases), l.get<AppSessionBloc>(), *l.get<Clock>(),
                                           l.get<TaskViewCloser>());
    });
    addTaskRoutes(l);
}

namespace {

TaskScreenServices screenServices(AppRouter* router, Clock& clock, std::shared_ptr<TasksBloc> bloc,
                                  std::shared_ptr<TaskAttachmentSource> attachments) {
    TaskScreenServices services;
    services.bloc = std::move(bloc);
    services.clock = &clock;
    services.attachments = std::move(attachments);
    // The callbacks may be called after the router is gone; the QPointer then reads null and they
    // do nothing.
    QPointer<AppRouter> navigator(router);
    services.goLanding = [navigator] {
        if (navigator) navigator->go(AppRoute::landing);
    };
    services.pushDetails = [navigator] {
        // The pointer is passed as a parameter because parameters are copied into the coroutine's
        // frame. A capture would live in the temporary lambda, which is destroyed while the push
        // may still be waiting.
        if (navigator) detached([](QPointer<AppRouter> r) -> QCoro::Task<> {
            if (r) co_await r->push(AppRoute::taskDetails);
        }(navigator));
    };
    services.popDetails = [navigator] {
        // When there is no page to pop, as when the details are the first route, the user is taken
        // to the tasks list instead.
        if (navigator && !navigator->maybePop()) navigator->go(AppRoute::tasksLanding);
    };
    return services;
}

// The tasks page and the full details page over the root's tasks state holder.
void addTaskRoutes(ServiceLocator& l) {
    RouteTable::of(l).add([&l](const RouteContext& c) {
        const std::function<std::shared_ptr<TasksBloc>()> bloc = c.holders.reader<TasksBloc>();
        const std::function<std::shared_ptr<TaskAttachmentSource>()> attachments = makerOf<TaskAttachmentSource>(l);
        AppRouter* router = &c.router;
        Clock& clock = c.clock;
        // The clock is captured by reference because a plain copy capture would copy the Clock
        // object itself. The bloc and the attachment source are fetched anew for each page built.
        c.router.setPageBuilder(AppRoute::tasksLanding, [=, &clock](const RouteMatch&) -> QWidget* {
            return new TasksPage(screenServices(router, clock, bloc(), attachments()));
        });
        c.router.setPageBuilder(AppRoute::taskDetails, [=, &clock](const RouteMatch&) -> QWidget* {
            return new TaskDetailsPage(screenServices(router, clock, bloc(), attachments()), false);
        });
    });
}

}  // namespace
