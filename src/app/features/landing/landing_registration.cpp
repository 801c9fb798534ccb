#include "features/landing/landing_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_client_http.h"
#include "features/landing/application/update_version_usecase.h"
#include "features/landing/data/datasources/remote_landing_data_source.h"
#include "features/landing/data/repositories/landing_repository_impl.h"
#include "features/landing/view/state/landing_bloc.h"

void registerLanding(ServiceLocator& l) {
    l.registerLazySingleton<LandingBloc>([&l] { return std::make_shared<LandingBloc>(l.get<UpdateVersionUseCase>()); });
    l.registerLazySingleton<UpdateVersionUseCase>(
        [&l] { return std::make_shared<UpdateVersionUseCase>(l.get<LandingRepository>()); });
    l.registerLazySingleton<LandingRepository>(
        [&l] { return std::make_shared<LandingRepositoryImpl>(l.get<LandingDataSource>()); });
    l.registerLazySingleton<LandingDataSource>([&l] {
        auto snapshots = std::make_shared<FunctionSnapshotSource>([&l]() -> AppSessionSnapshotPtr {
            return l.isRegistered<AppSessionBloc>() ? l.get<AppSessionBloc>()->currentSnapshot() : nullptr;
        });
        return std::make_shared<LandingDataSourceImpl>(l.get<RestClientHttp>(), std::move(snapshots));
    });
}
