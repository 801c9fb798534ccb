#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"

#include "core/routing/app_router.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"
#include "core/helpers/service_locator.h"

namespace {

template <class T>
std::shared_ptr<T> registered(ServiceLocator& l) {
    try {
        return l.isRegistered<T>() ? l.get<T>() : nullptr;
    } catch (const std::exception&) {
        return nullptr;  // a dependency is not registered in this build
    }
}

}  // namespace

QWidget* makeScannerOverlay(ServiceLocator& l, bool narrow, QWidget* parent, ScannerPane::QuickActionsFactory quickActions) {
    std::shared_ptr<PosOrdersBloc> orders = registered<PosOrdersBloc>(l);
    std::shared_ptr<PosScannerBloc> scanner = orders ? registered<PosScannerBloc>(l) : nullptr;
    if (!orders || !scanner) return nullptr;
    ScannerOverlay::Options options;
    options.quickActions = std::move(quickActions);
    return new ScannerOverlay(*orders, *scanner, narrow, std::move(options), parent);
}

void installPosScannerRoutes(AppRouter* router, ServiceLocator& l) {
    router->setPageBuilder(AppRoute::posCameraScanner, [&l](const RouteMatch& m) -> QWidget* {
        std::function<void()> onBack = m.extraAs<std::function<void()>>().value_or([] {});
        CameraScannerPaneDeps deps;
        std::shared_ptr<PosOrdersBloc> orders = registered<PosOrdersBloc>(l);
        std::shared_ptr<PosScannerBloc> scanner = orders ? registered<PosScannerBloc>(l) : nullptr;
        deps.orders = orders.get();
        deps.scanner = scanner.get();
        deps.catalog = registered<WatchCatalogUseCase>(l);
        return new CameraScannerPane(std::move(deps), std::move(onBack));
    });
}
