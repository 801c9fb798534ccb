/*
 * Wires the catalog chain from the DAO up to its state holder: data source, repository, use case,
 * bloc. Each factory fetches what it needs from the locator when it runs, so the order of the rows
 * does not matter, but CatalogDao and SyncEngine must be registered by the first lookup that
 * reaches them.
 */
#include "features/point_of_sale/pos_carts_registration.h"

#include "core/components/database/daos/catalog_dao.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "core/helpers/service_locator.h"

namespace pos_carts_registration {

// The factories keep a reference to the locator, so it must outlive them.
void registerAll(ServiceLocator& l) {
    l.registerLazySingleton<PosOrdersBloc>([] { return std::make_shared<PosOrdersBloc>(); });
    l.registerLazySingleton<POSLocaleDataSource>([&l] { return std::make_shared<POSLocaleDataSource>(l.get<CatalogDao>()); });
    l.registerLazySingleton<PosCatalogRepository>(
        [&l] { return std::make_shared<PosCatalogRepositoryImpl>(l.get<POSLocaleDataSource>()); });
    l.registerLazySingleton<WatchCatalogUseCase>(
        [&l] { return std::make_shared<WatchCatalogUseCase>(l.get<PosCatalogRepository>()); });
    l.registerLazySingleton<PosCatalogBloc>([&l] {
        std::shared_ptr<SyncEngine> sync = l.get<SyncEngine>();
        // The closure owns a share of the sync engine, so the bloc can start a phase watch
        // whenever it likes.
        BootstrapPhaseSource phase = [sync](QObject* context, std::function<void(const QString&)> onValue) {
            return sync->watchBootstrapPhase(context, std::move(onValue));
        };
        return std::make_shared<PosCatalogBloc>(l.get<WatchCatalogUseCase>(), std::move(phase));
    });
}

}  // namespace pos_carts_registration
