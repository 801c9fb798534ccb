/*
 * Wires the location feature into the service locator, from the remote source through the
 * repository and the use cases to the binding bloc. The rows are lambdas that look up their own
 * dependencies when they run, so registering does not itself build the objects. Other features
 * reach the binding through interfaces that resolve to the same bloc type. The last step adds the
 * device setup route.
 */
#include "features/location/location_registration.h"

#include "core/helpers/clock.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/domain/admin_token_source.h"
#include "core/auth/bearer_tokens.h"
#include "core/networking/rest_client_http.h"
#include "features/location/application/rename_device_use_case.h"
#include "features/location/application/check_device_name_use_case.h"
#include "features/location/application/get_devices_usecase.h"
#include "features/location/application/get_location_list_use_case.h"
#include "features/location/application/set_location_use_case.h"
#include "features/location/data/location_remote_data_source.h"
#include "features/location/data/location_repository_impl.h"
#include "features/location/api/location_binding_flow.h"
#include "features/location/view/location_binding_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/app_session/domain/device_reactivation.h"
#include "core/routing/route_table.h"
#include "core/state/root_holders.h"
#include "features/location/view/setup_page.h"
#include "features/location/view/widgets/setup/steps/setup_step_views_impl.h"

namespace {

template <class UseCase>
void registerUseCase(ServiceLocator& l) {
    // A use case that is already registered is kept and this row is skipped.
    if (l.isRegistered<UseCase>()) return;
    // The lambda holds the locator by reference, so the locator must outlive the row.
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<LocationRepository>()); });
}

}  // namespace

void registerLocation(ServiceLocator& l) {
    // Registered under the interface, which is the type the repository row asks for; the concrete
    // class is named just here.
    l.registerLazySingleton<LocationDataSource>([&l] {
        auto client = l.get<RestClientHttp>();
        return std::make_shared<LocationRemoteDataSource>(std::move(client), l.get<BearerTokens>());
    });
    l.registerLazySingleton<LocationRepository>(
        [&l] { return std::make_shared<LocationRepositoryImpl>(l.get<LocationDataSource>()); });
    registerUseCase<GetLocationListUseCase>(l);
    registerUseCase<GetDevicesUsecase>(l);
    registerUseCase<SetLocationUseCase>(l);
    registerUseCase<CheckDeviceNameUseCase>(l);
    registerUseCase<RenameDeviceUseCase>(l);
    // A factory row, unlike the singletons above. The use cases and the session objects it passes
    // on come from their own rows.
    l.registerFactory<LocationBindingBloc>([&l] {
        LocationBindingBloc::UseCases useCases{l.get<GetLocationListUseCase>(), l.get<GetDevicesUsecase>(),
                                               l.get<SetLocationUseCase>(), l.get<RenameDeviceUseCase>(),
                                               l.get<CheckDeviceNameUseCase>()};
        // The admin token source is optional. Without one the bloc gets a null pointer, and its
        // adminToken() answers with no token.
        std::shared_ptr<AdminTokenSource> admin =
            l.isRegistered<AdminTokenSource>() ? l.get<AdminTokenSource>() : nullptr;
        LocationBindingBloc::Session session{l.get<AppSessionBloc>(), std::move(admin), l.get<BearerTokens>()};
        // The clock is passed by reference, so the bloc gets no share in its ownership and
        // something else must keep it alive.
        return std::make_shared<LocationBindingBloc>(std::move(useCases), std::move(session), *l.get<Clock>());
    });
    // The sign-in screen reactivates a store device through the binding, knowing only its interface.
    l.registerFactory<DeviceReactivation>([&l] { return std::shared_ptr<DeviceReactivation>(l.get<LocationBindingBloc>()); });
    // The admin's rebind runs the same binding and steps, knowing only their interfaces.
    l.registerLazySingleton<LocationBindingReader>([] {
        // The lambda takes the root holders as an argument and captures nothing. It returns the
        // bloc as its interface, so callers need not know the bloc type.
        return std::make_shared<LocationBindingReader>(LocationBindingReader{
            [](RootHolders& holders) -> std::shared_ptr<LocationBindingFlow> { return holders.get<LocationBindingBloc>(); }});
    });
    l.registerLazySingleton<SetupStepViews>([] { return std::make_shared<SetupStepViewsImpl>(); });
    // The device setup over the root's binding state holder, from the step an integer extra names.
    RouteTable::of(l).add([](const RouteContext& c) {
        // The reader is taken once, when the route is added, and called later when the page asks
        // for its bloc.
        const std::function<std::shared_ptr<LocationBindingBloc>()> binding = c.holders.reader<LocationBindingBloc>();
        c.router.setPageBuilder(AppRoute::deviceSetup, [binding](const RouteMatch& m) -> QWidget* {
            // The integer extra goes to the page as its starting step; the lambda ignores its
            // widget argument because the bloc comes from the root holders.
            return new SetupPage(m.extraAs<int>(), [binding](const QWidget*) { return binding(); });
        });
    });
}
