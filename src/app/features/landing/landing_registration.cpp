/*
 * Wires the landing feature: bloc, use case, repository and data source go into the service
 * locator, and the landing page into the route table. Each factory fetches its dependency when it
 * runs, so a row may name a type registered below it. The lambdas hold the locator by reference,
 * so it must outlive them.
 */
#include "features/landing/landing_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_client_http.h"
#include "features/landing/application/update_version_usecase.h"
#include "features/landing/data/datasources/remote_landing_data_source.h"
#include "features/landing/data/repositories/landing_repository_impl.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"
#include "features/landing/view/state/landing_bloc.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"

void registerLanding(ServiceLocator& l, LandingLinks links) {
    l.registerLazySingleton<LandingBloc>([&l] { return std::make_shared<LandingBloc>(l.get<UpdateVersionUseCase>()); });
    l.registerLazySingleton<UpdateVersionUseCase>(
        [&l] { return std::make_shared<UpdateVersionUseCase>(l.get<LandingRepository>()); });
    l.registerLazySingleton<LandingRepository>(
        [&l] { return std::make_shared<LandingRepositoryImpl>(l.get<LandingDataSource>()); });
    l.registerLazySingleton<LandingDataSource>([&l] {
        // The session is looked up at each call, not when the source is made; until AppSessionBloc
        // is registered the answer is null.
        auto snapshots = std::make_shared<FunctionSnapshotSource>([&l]() -> AppSessionSnapshotPtr {
            return l.isRegistered<AppSessionBloc>() ? l.get<AppSessionBloc>()->currentSnapshot() : nullptr;
        });
        return std::make_shared<LandingDataSourceImpl>(l.get<RestClientHttp>(), std::move(snapshots));
    });
    // The landing screen, handed the run's clock, the root's tasks reset and the permission refresh.
    RouteTable::of(l).add([&l, links](const RouteContext& c) {
        LandingScreenServices services;
        // Only the address is kept, so the clock must outlive the screens built from these
        // services.
        services.clock = &c.clock;
        // Without a reset link services.resetTasks stays empty, and the tasks module opens without
        // one.
        if (links.resetTasks) services.resetTasks = links.resetTasks(c.holders);
        const std::function<std::shared_ptr<AppSessionBloc>()> session = makerOf<AppSessionBloc>(l);
        services.refreshPermissions = [session] { session()->add(AppSessionRefreshPermissions{}); };
        c.router.setPageBuilder(AppRoute::landing,
                                [services](const RouteMatch&) -> QWidget* { return new StoreModeLandingScreen(services); });
    });
}
