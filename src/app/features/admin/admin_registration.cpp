#include "features/admin/admin_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "features/admin/application/admin_use_case.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/api/auth_remote_data_source.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "features/admin/view/admin_panel_page.h"
#include "features/authenticate/api/auth_bloc.h"
#include "features/location/api/location_binding_bloc.h"

void registerAdmin(ServiceLocator& l) {
    l.registerLazySingleton<AdminAccessRepository>([&l] {
        auto remote = l.get<AuthRemoteDataSource>();
        return std::make_shared<AdminAccessRepositoryImpl>(std::move(remote), l.get<AppSessionBloc>());
    });
    l.registerLazySingleton<AdminUseCase>([&l] { return std::make_shared<AdminUseCase>(l.get<AdminAccessRepository>()); });
    l.registerLazySingleton<AdminSessionBloc>([&l] {
        auto useCase = l.get<AdminUseCase>();
        return std::make_shared<AdminSessionBloc>(std::move(useCase), l.get<AppSessionBloc>());
    });
    // The binding requests read the admin's token through the same instance.
    l.registerLazySingleton<AdminTokenSource>(
        [&l] { return std::shared_ptr<AdminTokenSource>(l.get<AdminSessionBloc>()); });
    RouteTable::of(l).add([](const RouteContext& c) {
        const AdminPanelServices services{c.holders.reader<AdminSessionBloc>(), c.holders.reader<LocationBindingBloc>(),
                                          c.holders.reader<AuthBloc>()};
        c.router.setPageBuilder(AppRoute::adminPanel,
                                [services](const RouteMatch&) -> QWidget* { return new AdminPanelPage(services); });
    });
}
