/*
 * Builds the point-of-sale page by translating the shared services into the plain pointers and
 * callbacks the page takes. State holders go in as raw pointers, while the callbacks that need the
 * services or use cases capture shared pointers to them. Callbacks whose use case is absent stay
 * empty. Navigation goes through a guarded router pointer, and a child object of the page holds
 * the services and the gate for as long as the page exists.
 */
#include "features/point_of_sale/view/pages/pos_shell_route.h"

#include <QPointer>

#include "core/routing/app_router.h"
#include "features/landing/api/printer_config_modal.h"
#include "features/point_of_sale/application/active_pos_session_use_case.h"
#include "features/point_of_sale/application/last_order_sequence_use_case.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "features/point_of_sale/view/pages/payment_collection_pane.h"
#include "features/point_of_sale/view/pages/pos_payment_pane.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "features/point_of_sale/view/widgets/quick_actions_bar.h"
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"

namespace {

// Keeps shared objects alive as long as the page.
struct KeepAlive : QObject {
    // Becomes a child of the owner, so Qt deletes it in the base widget destructor, after the
    // page's own destructor body and members are done. Erasing the type to void is harmless: each
    // shared pointer still runs its original deleter.
    KeepAlive(QObject* owner, std::vector<std::shared_ptr<const void>> held) : QObject(owner), held_(std::move(held)) {}
    std::vector<std::shared_ptr<const void>> held_;
};

}  // namespace

QWidget* buildPosShellPage(AppRouter* router, std::shared_ptr<const PosRouteServices> services,
                           std::shared_ptr<PosSessionGateBloc> gate) {
    // Valid for the whole function because the parameter holds the services; the lambdas outlive
    // this call and so capture the shared pointer instead.
    const PosRouteServices& s = *services;
    PosShellDependencies d;
    d.orders = s.orders.get();
    d.catalog = s.catalog.get();
    d.customers = s.customers.get();
    d.scanner = s.scanner.get();
    d.sessionGate = gate.get();
    d.printer = s.printer.get();
    if (std::shared_ptr<LastOrderSequenceUseCase> last = s.lastSequence)
        d.lastSequence = [last]() { return (*last)(); };
    if (std::shared_ptr<ActivePosSessionUseCase> session = s.activeSession)
        d.cashierInfo = [session]() { return session->cashierInfo(); };
    // The phase source is taken from the reload source, so both report the same run; without a
    // reload service both stay empty.
    if (s.reload) {
        d.reload = ReloadDataSource::of(s.reload);
        d.bootstrapPhase = d.reload.watchPhase;
    }
    d.paymentPane = [services](QWidget* parent) -> QWidget* {
        return new PaymentPane(*services->orders, services->nearPay.get(), services->activeSession.get(), parent);
    };
    // Collecting needs both the finalizer and the card reader's state holder; if either is null
    // the callback stays empty and the page shows its placeholder.
    if (s.finalizer && s.nearPay) {
        d.collectionPane = [services](QWidget* parent) {
            PaymentCollectionPane::Dependencies deps;
            deps.orders = services->orders.get();
            deps.nearPay = services->nearPay.get();
            deps.terminal = services->terminal;
            deps.finalizer = services->finalizer;
            deps.clock = services->clock.get();
            return new PaymentCollectionPane(std::move(deps), parent);
        };
    }
    if (gate) {
        d.closeSession = [gate, services](QWidget* context) {
            return CloseSessionModal::show(gate, context, services->closeSession);
        };
    }
    d.printerSettings = [services](QWidget* context) { return showPrinterConfigModal(context, services->printer, services->clock); };
    // The page does not own the router, so the callbacks check the guard and do nothing once the
    // router is gone.
    QPointer<AppRouter> guard(router);
    d.popRoute = [guard] {
        if (guard) guard->maybePop();
    };
    d.go = [guard](AppRoute route) {
        if (guard) guard->go(route);
    };
    // Copies the navigation callback, since the dependencies are moved into the page below.
    d.scannerView = [services, go = d.go](QWidget* parent, bool narrow) -> QWidget* {
        auto actions = [go](QWidget* bar) -> QWidget* { return new QuickActionsBar(go, bar); };
        if (QWidget* overlay = makeScannerOverlay(*services, narrow, parent, actions)) return overlay;
        // An empty widget replaces a null overlay, so the page gets a widget to place in either
        // case.
        return new QWidget(parent);
    };
    d.clock = s.clock.get();
    auto* page = new PosShellPage(std::move(d));
    // Must follow the page's construction, as it needs the page as its owner; the raw pointers
    // handed over above rely on it.
    new KeepAlive(page, {services, gate});
    return page;
}
