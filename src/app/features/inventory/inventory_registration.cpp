/*
 * Wires the inventory feature into the service locator and adds its routes to the route table. The
 * chain runs from the HTTP client through the data source and the repository to the use cases, and
 * from there to the bloc. The lambdas capture the locator by reference, so it must outlive them.
 */
#include "features/inventory/inventory_registration.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"
#include "features/inventory/inventory_routes.h"
#include "core/networking/rest_client_http.h"
#include "features/inventory/application/fetch_inventory_use_case.h"
#include "features/inventory/application/add_inventory_product_use_case.h"
#include "features/inventory/application/get_stock_filter_lists_use_case.h"
#include "features/inventory/application/source_location_items_use_case.h"
#include "features/inventory/data/datasources/inventory_remote_data_source.h"
#include "features/inventory/data/repositories/inventory_repository_impl.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"

namespace {

// The use case is built from the InventoryRepository interface, so its constructor must accept
// that one argument.
template <class UseCase>
void registerUseCase(ServiceLocator& l) {
    l.registerLazySingleton<UseCase>([&l] { return std::make_shared<UseCase>(l.get<InventoryRepository>()); });
}

}  // namespace

void registerInventory(ServiceLocator& l) {
    l.registerLazySingleton<InventoryDataSource>(
        [&l] { return std::make_shared<InventoryRemoteDataSource>(l.get<RestClientHttp>()); });
    // Registered under the interface type, which is what the use cases ask for; the implementing
    // class is named only here.
    l.registerLazySingleton<InventoryRepository>(
        [&l] { return std::make_shared<InventoryRepositoryImpl>(l.get<InventoryDataSource>()); });
    registerUseCase<FetchInventoryUseCase>(l);
    registerUseCase<SourceLocationItemsUseCase>(l);
    registerUseCase<AddInventoryProductUseCase>(l);
    registerUseCase<GetStockFilterListsUseCase>(l);
    // The one keyboard-scanner slot of the inventory pages, handed to them by their routes.
    l.registerLazySingleton<DesktopBarcodeScanner>([&l] { return std::make_shared<DesktopBarcodeScanner>(*l.get<Clock>()); });
    // A factory and not a singleton, so a page's bloc state is not shared through the locator,
    // while the use cases and the session bloc it receives come from there.
    l.registerFactory<InventoryBloc>([&l] {
        InventoryBloc::UseCases useCases{l.get<FetchInventoryUseCase>(), l.get<SourceLocationItemsUseCase>(),
                                         l.get<AddInventoryProductUseCase>(), l.get<GetStockFilterListsUseCase>()};
        return std::make_shared<InventoryBloc>(std::move(useCases), l.get<AppSessionBloc>());
    });
    RouteTable::of(l).add([&l](const RouteContext& c) { installInventoryRoutes(c, l); });
}
