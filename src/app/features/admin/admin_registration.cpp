/*
 * Wires the admin sign-in and the admin panel page into the service locator. Each factory fetches
 * what it needs from the locator when it runs, so repository, use case and session bloc are built
 * on demand, in dependency order. The lambdas hold the locator by reference, so it must outlive
 * them.
 */
#include "features/admin/admin_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "features/admin/application/admin_use_case.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/api/local_sign_out.h"
#include "features/authenticate/api/sign_in_check.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "features/admin/view/admin_panel_page.h"
#include "core/state/root_holders.h"
#include "features/location/api/location_binding_flow.h"
#include "features/location/api/setup_step_views.h"

void registerAdmin(ServiceLocator& l) {
    // SignInCheck and AppSessionBloc are not registered here; they must be available by the time
    // this factory first runs.
    l.registerLazySingleton<AdminAccessRepository>([&l] {
        auto signIn = l.get<SignInCheck>();
        return std::make_shared<AdminAccessRepositoryImpl>(std::move(signIn), l.get<AppSessionBloc>());
    });
    l.registerLazySingleton<AdminUseCase>([&l] { return std::make_shared<AdminUseCase>(l.get<AdminAccessRepository>()); });
    l.registerLazySingleton<AdminSessionBloc>([&l] {
        auto useCase = l.get<AdminUseCase>();
        return std::make_shared<AdminSessionBloc>(std::move(useCase), l.get<AppSessionBloc>());
    });
    // The binding requests read the admin's token through the same instance.
    l.registerLazySingleton<AdminTokenSource>(
        [&l] { return std::shared_ptr<AdminTokenSource>(l.get<AdminSessionBloc>()); });
    RouteTable::of(l).add([&l](const RouteContext& c) {
        const std::shared_ptr<LocationBindingReader> binding = l.get<LocationBindingReader>();
        const std::shared_ptr<LocalSignOut> signOut = l.get<LocalSignOut>();
        RootHolders& holders = c.holders;
        // The services are gathered once, when the route callback runs, and copied into the page
        // builder, so each panel page it creates gets the same set. The two lambdas keep the
        // holders by reference, which must therefore outlive the builder and its pages.
        const AdminPanelServices services{
            .admin = c.holders.reader<AdminSessionBloc>(),
            .binding = [binding, &holders] { return binding->read(holders); },
            .steps = l.get<SetupStepViews>(),
            .signOutLocally = [signOut, &holders] { signOut->run(holders); },
        };
        c.router.setPageBuilder(AppRoute::adminPanel,
                                [services](const RouteMatch&) -> QWidget* { return new AdminPanelPage(services); });
    });
}
