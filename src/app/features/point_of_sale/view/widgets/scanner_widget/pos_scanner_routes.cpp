/*
 * Builds the two scanner views from the point of sale's shared services: one straight for a page,
 * the other through a page builder registered with the router. Both views borrow the cart, scanner
 * and clock as raw pointers or references, so the services have to outlive them; the route's
 * builder holds its own shared pointer to them.
 */
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"

#include "core/routing/app_router.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"

QWidget* makeScannerOverlay(const PosRouteServices& services, bool narrow, QWidget* parent,
                            ScannerPane::QuickActionsFactory quickActions) {
    // Both are dereferenced below, so a missing one ends in nullptr and the caller has to check
    // the result.
    if (!services.orders || !services.scanner) return nullptr;
    ScannerOverlay::Options options;
    options.quickActions = std::move(quickActions);
    options.clock = services.clock.get();
    return new ScannerOverlay(*services.orders, *services.scanner, narrow, std::move(options), parent);
}

void installPosScannerRoutes(AppRouter* router, std::shared_ptr<const PosRouteServices> services) {
    router->setPageBuilder(AppRoute::posCameraScanner, [services](const RouteMatch& m) -> QWidget* {
        std::function<void()> onBack = m.extraAs<std::function<void()>>().value_or([] {});
        CameraScannerPaneDeps deps;
        deps.orders = services->orders.get();
        deps.scanner = services->scanner.get();
        deps.catalog = services->catalogUseCase;
        deps.clock = services->clock.get();
        return new CameraScannerPane(std::move(deps), std::move(onBack));
    });
}
