#include "features/inventory/inventory_routes.h"

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/state/root_holders.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/pages/inventory_add_scanner_page.h"
#include "features/inventory/view/pages/inventory_scanner_page.h"
#include "features/inventory/view/pages/inventory_screen.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"

namespace {

InventoryPageServices servicesOf(AppRouter* router, ServiceLocator& l) {
    InventoryPageServices services;
    services.bloc = RootHolders::read<InventoryBloc>(router);
    services.clock = l.get<Clock>().get();
    services.scanner = l.get<DesktopBarcodeScanner>();
    if (l.isRegistered<CameraScannerFactory>()) services.makeCamera = l.get<CameraScannerFactory>()->make;
    return services;
}

}  // namespace

void installInventoryRoutes(AppRouter* router, ServiceLocator& l) {
    if (!l.isRegistered<InventoryBloc>()) return;  // a build without the feature keeps the placeholders
    router->setPageBuilder(AppRoute::inventory, [router, &l](const RouteMatch& m) -> QWidget* {
        const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
        return new InventoryScreen(servicesOf(router, l), prefill ? std::optional<QString>(prefill->query) : std::nullopt);
    });
    router->setPageBuilder(AppRoute::inventoryAddProduct,
                           [router, &l](const RouteMatch&) -> QWidget* { return new InventoryAddProductPage(servicesOf(router, l), false); });
    router->setPageBuilder(AppRoute::inventoryAddScanner,
                           [router, &l](const RouteMatch&) -> QWidget* { return new InventoryAddScannerPage(servicesOf(router, l)); });
    router->setPageBuilder(AppRoute::inventoryScanner,
                           [router, &l](const RouteMatch&) -> QWidget* { return new InventoryScannerPage(servicesOf(router, l)); });
}
