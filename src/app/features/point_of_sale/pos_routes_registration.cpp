/*
 * Connects the registry to the router. registerAll adds the use cases, then one PosRouteServices
 * bundle that gathers what the screens need, and finally an installer for the route table. When
 * the installer runs, it looks the bundle up, which builds the state holders and services not
 * built yet, and gives it to the page builders. The screens therefore share the same state
 * holders, while the session gate is read afresh whenever the landing page is built.
 */
#include "features/point_of_sale/pos_routes_registration.h"

#include "core/app_session/domain/session_snapshot_source.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/services/printing/print_platform.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "features/point_of_sale/application/close_session_use_case.h"
#include "features/point_of_sale/application/create_order_use_case.h"
#include "features/point_of_sale/application/data_reload_use_case.h"
#include "features/point_of_sale/application/last_order_sequence_use_case.h"
#include "features/point_of_sale/application/order_finalization.h"
#include "features/point_of_sale/application/reprint_receipt_use_case.h"
#include "features/point_of_sale/application/watch_catalog_use_case.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/data/services/qt_camera_scanner_controller.h"
#include "features/point_of_sale/data/services/receipt_pdf_service.h"
#include "features/point_of_sale/data/services/x_report_data_builder.h"
#include "features/point_of_sale/data/services/x_report_pdf_service.h"
#include "features/point_of_sale/domain/near_pay_service_contract.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "features/point_of_sale/application/daily_sales_report.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "core/state/root_holders.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/point_of_sale/view/pages/customers_page.h"
#include "features/point_of_sale/view/pages/pos_order_routes.h"
#include "features/point_of_sale/view/pages/pos_shell_route.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"

namespace pos_routes_registration {

namespace {

// The customers page over the app-wide customers state holder and the sync's bootstrap phase.
QWidget* customersPage(const RouteMatch& m, const PosRouteServices& pos, Clock& clock) {
    // Stays default-constructed when the bundle has no reload use case. Otherwise the closure owns
    // a share of it, so the page can watch the phase for as long as it keeps the source.
    BootstrapPhaseSource phase;
    if (std::shared_ptr<DataReloadUseCase> reload = pos.reload) {
        phase = [reload](QObject* context, std::function<void(const QString&)> onValue) {
            return reload->watchPhase(context, std::move(onValue));
        };
    }
    // Navigation may carry a search to start with: a prefill with the query "050" passes "050" on,
    // while navigation without a prefill passes nullopt, which the page can tell from an empty
    // query.
    const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
    return new CustomersPage(pos.customers.get(), prefill ? std::optional<QString>(prefill->query) : std::nullopt,
                             phase, clock);
}

// The point of sale's screens over the routes' services and the root's session gate.
void addPosRoutes(ServiceLocator& l) {
    // This body runs when the routes are installed, not here, so the locator is captured by
    // reference and must still exist then.
    RouteTable::of(l).add([&l](const RouteContext& c) {
        const std::shared_ptr<const PosRouteServices> pos = l.get<PosRouteServices>();
        // A function that reads the gate, not the gate itself: the landing builder calls it on
        // each build and so gets the holder current at that moment.
        const std::function<std::shared_ptr<PosSessionGateBloc>()> gate = c.holders.reader<PosSessionGateBloc>();
        // The router and the clock are taken out of the context because the builders run after
        // this call has returned; both must outlive the builders.
        AppRouter* router = &c.router;
        Clock& clock = c.clock;
        installPosOrderRoutes(router, pos);
        installPosScannerRoutes(router, pos);
        router->setPageBuilder(AppRoute::posLanding,
                               [router, pos, gate](const RouteMatch&) { return buildPosShellPage(router, pos, gate()); });
        router->setPageBuilder(AppRoute::customersPage,
                               [pos, &clock](const RouteMatch& m) -> QWidget* { return customersPage(m, *pos, clock); });
    });
}

}  // namespace

void registerAll(ServiceLocator& l) {
    // The singleton is the factory, not the camera: each call makes a new controller on the given
    // clock and hands its ownership to the caller.
    l.registerLazySingleton<CameraScannerFactory>([] {
        return std::make_shared<CameraScannerFactory>(CameraScannerFactory{[](Clock& clock) {
            return std::unique_ptr<CameraScannerController>(std::make_unique<QtCameraScannerController>(clock));
        }});
    });
    l.registerLazySingleton<ActivePosSessionUseCase>(
        [&l] { return std::make_shared<ActivePosSessionUseCase>(l.get<SessionDao>()); });
    // The closure asks the trusted time service at each call, so the sequence lookup works with
    // the time of the call and not of the registration.
    l.registerLazySingleton<LastOrderSequenceUseCase>([&l] {
        std::shared_ptr<TrustedTimeService> time = l.get<TrustedTimeService>();
        return std::make_shared<LastOrderSequenceUseCase>(l.get<AppDatabase>(), [time] { return time->now(); },
                                                          l.get<SessionSnapshotSource>());
    });
    l.registerLazySingleton<DataReloadUseCase>(
        [&l] { return std::make_shared<DataReloadUseCase>(l.get<SyncEngine>(), l.get<SyncDao>()); });
    // Closing needs the local session row, the server and the order and sync stores together, so
    // this row reaches across all of them.
    l.registerLazySingleton<CloseSessionUseCase>([&l] {
        return std::make_shared<CloseSessionUseCase>(l.get<SessionDao>(), l.get<PosSessionRemoteDataSource>(),
                                                     l.get<OrdersDao>(), l.get<SyncDao>(), l.get<SyncEngine>());
    });
    // The report gets a print platform of its own, separate from the one the printer service is
    // built with.
    l.registerLazySingleton<DailySalesReport>([&l] {
        return std::make_shared<DailySalesReport>(l.get<XReportDataBuilder>(), l.get<XReportPdfService>(),
                                                  l.get<OrdersDao>(), l.get<SessionDao>(),
                                                  std::make_shared<QtPrintPlatform>());
    });
    l.registerLazySingleton<ReprintReceiptUseCase>(
        [&l] { return std::make_shared<ReprintReceiptUseCase>(l.get<ReceiptPdfService>()); });
    // Every lookup here: a row missing from the registry fails when the routes are installed.
    l.registerLazySingleton<PosRouteServices>([&l] {
        auto s = std::make_shared<PosRouteServices>();
        s->orders = l.get<PosOrdersBloc>();
        s->catalog = l.get<PosCatalogBloc>();
        s->customers = l.get<PosCustomersBloc>();
        s->scanner = l.get<PosScannerBloc>();
        s->catalogUseCase = l.get<WatchCatalogUseCase>();
        s->nearPay = l.get<NearPayBloc>();
        // The same terminal instance that the card state holder above was built on, since both
        // come from one lazy row.
        s->terminal = l.get<NearPayServiceContract>();
        s->finalizer = l.get<OrderFinalizer>();
        s->createOrder = l.get<CreateOrderUseCase>();
        s->activeSession = l.get<ActivePosSessionUseCase>();
        s->lastSequence = l.get<LastOrderSequenceUseCase>();
        s->reload = l.get<DataReloadUseCase>();
        s->snapshots = l.get<SessionSnapshotSource>();
        s->reprint = l.get<ReprintReceiptUseCase>();
        s->printer = l.get<ThermalPrinterServiceContract>();
        s->closeSession.session = l.get<CloseSessionUseCase>();
        s->closeSession.report = l.get<DailySalesReport>();
        s->clock = l.get<Clock>();
        // A plain pointer into the clock the bundle owns, so s->clock has to be assigned first;
        // before that, get() would give null. It stays valid while the bundle keeps its clock.
        s->closeSession.clock = s->clock.get();
        // A local copy for the closure to capture. Capturing s instead would make the bundle own
        // itself through its own callback, and it would never be freed.
        std::shared_ptr<NearPayBloc> nearPay = s->nearPay;
        // The widget argument is ignored: this state holder is the same one wherever the close
        // dialog is opened from.
        s->closeSession.nearPay = [nearPay](QWidget*) { return nearPay; };
        return s;
    });
    // Placed after the rows so that PosRouteServices is registered by the time the installer looks
    // it up.
    addPosRoutes(l);
}

}  // namespace pos_routes_registration
