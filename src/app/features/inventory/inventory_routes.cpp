/*
 * Tells the router how to build the page of each inventory route. The bloc reader and the two
 * makers are obtained once, at install time, but run only when a page is built, inside the shared
 * services lambda that bundles what a page needs. The clock is kept as a plain pointer into the
 * context, so it has to outlive the builders.
 */
#include "features/inventory/inventory_routes.h"

#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/state/root_holders.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/inventory/view/pages/inventory_add_product_page.h"
#include "features/inventory/view/pages/inventory_add_scanner_page.h"
#include "features/inventory/view/pages/inventory_scanner_page.h"
#include "features/inventory/view/pages/inventory_screen.h"
#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/desktop_barcode_scanner.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"

void installInventoryRoutes(const RouteContext& c, ServiceLocator& l) {
    const std::function<std::shared_ptr<InventoryBloc>()> bloc = c.holders.reader<InventoryBloc>();
    const std::function<std::shared_ptr<DesktopBarcodeScanner>()> scanner = makerOf<DesktopBarcodeScanner>(l);
    const std::function<std::shared_ptr<CameraScannerFactory>()> cameras = makerOf<CameraScannerFactory>(l);
    Clock* clock = &c.clock;
    // Everything is captured by value, because the builders run after this function has returned
    // and its locals are gone.
    auto services = [bloc, scanner, cameras, clock] {
        InventoryPageServices s;
        s.bloc = bloc();
        s.clock = clock;
        s.scanner = scanner();
        s.makeCamera = cameras()->make;
        return s;
    };
    c.router.setPageBuilder(AppRoute::inventory, [services](const RouteMatch& m) -> QWidget* {
        // A visit without a prefill passes nullopt to the screen, which keeps it distinct from a
        // prefill whose query is empty.
        const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
        return new InventoryScreen(services(), prefill ? std::optional<QString>(prefill->query) : std::nullopt);
    });
    c.router.setPageBuilder(AppRoute::inventoryAddProduct,
                            [services](const RouteMatch&) -> QWidget* { return new InventoryAddProductPage(services(), false); });
    c.router.setPageBuilder(AppRoute::inventoryAddScanner,
                            [services](const RouteMatch&) -> QWidget* { return new InventoryAddScannerPage(services()); });
    c.router.setPageBuilder(AppRoute::inventoryScanner,
                            [services](const RouteMatch&) -> QWidget* { return new InventoryScannerPage(services()); });
}
