/*
 * Builds the delivery pages and ties them to their routes. The installer gathers one context of
 * router, bloc, clock, camera, attendance and detail services, and copies it into a builder for
 * each route. When a route opens, its builder fills the page's dependencies from the context and
 * gives the page callbacks that lead back to the router, so pages move between routes without
 * knowing the router. Arguments travel from one page to the next as the route's extra.
 */
#include "features/orders_delivery/orders_delivery_routes.h"

#include <QPointer>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"
#include "features/orders_delivery/delivery_detail_routes.h"
#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/pages/scan_order_page.h"
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"
#include "features/orders_delivery/view/pages/wallet_page.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"

namespace {

using namespace delivery;

// What every delivery page is built over, checked when the routes are installed.
struct DeliveryRouteContext {
    // Turns null when the router is destroyed, so callbacks still held by a page then do nothing.
    QPointer<AppRouter> router;
    // The services are kept as functions and asked for when a page is built, not stored as objects
    // in the context.
    std::function<std::shared_ptr<OrdersDeliveryBloc>()> bloc;
    std::function<std::shared_ptr<Clock>()> clockOwner;
    std::function<std::shared_ptr<CameraScannerFactory>()> cameras;
    std::function<std::shared_ptr<AttendanceTrackerModalManager>()> attendance;
    std::function<DeliveryDetailServices()> detailServices;
    // The shared pointer is dropped on return, so the raw pointer is good only while another owner
    // keeps the clock.
    Clock* clock() const { return clockOwner().get(); }
    // Gives null when the factory has no make function, so the scan and transfer pages can receive
    // a null controller.
    std::unique_ptr<CameraScannerController> camera(Clock& clock) const {
        const std::shared_ptr<CameraScannerFactory> factory = cameras();
        return factory->make ? factory->make(clock) : nullptr;
    }
    void push(AppRoute route, std::any extra = {}) const {
        QPointer<AppRouter> r = router;
        // The lambda captures nothing and takes what it needs as parameters, because parameters
        // live in the coroutine frame while captures would die with the temporary lambda at the
        // first suspension. The router is tested again inside, just before it is used.
        detached([](QPointer<AppRouter> r, AppRoute route, std::any extra) -> QCoro::Task<> {
            if (r) co_await r->push(route, std::move(extra));
        }(r, route, std::move(extra)));
    }
    void pop() const {
        if (router) router->maybePop();
    }
};

// The wide delivery shell's right pane.
QWidget* deliveryDetailPane(const DeliveryRouteContext& c, QWidget* parent) {
    return buildDeliveryOrderDetailPane(c.detailServices(), parent);
}

// The pages of the details, on-site, wallet and transfer routes.
QWidget* orderDetailsPage(const DeliveryRouteContext& c, const RouteMatch& m) {
    return buildOrderDetailsPage(m, c.detailServices());
}
QWidget* onSiteOrderPage(const DeliveryRouteContext& c, const RouteMatch& m) {
    return buildOnSiteOrderPage(m, c.detailServices());
}

QWidget* walletPage(const DeliveryRouteContext& c, const RouteMatch&) {
    WalletPageDeps deps;
    deps.bloc = c.bloc().get();
    deps.clock = c.clock();
    // The callbacks capture the context by value, since the reference given to this function need
    // not last as long as the page.
    deps.pop = [c] { c.pop(); };
    deps.openTransfer = [c] { c.push(AppRoute::ordersDeliveryWalletTransfer); };
    return new WalletPage(std::move(deps));
}

QWidget* transferWalletPage(const DeliveryRouteContext& c, const RouteMatch&) {
    TransferWalletDeps deps;
    deps.bloc = c.bloc().get();
    deps.clock = c.clock();
    // The camera is built on the same clock the page gets, so the clock has to be set first.
    deps.controller = c.camera(*deps.clock);
    deps.pop = [c] { c.pop(); };
    // Without a router the answer is false, so the page is told there is nothing to go back to.
    deps.canPop = [c] { return c.router && c.router->canPop(); };
    return new TransferWalletPage(std::move(deps));
}

QWidget* ordersDeliveryPage(const DeliveryRouteContext& c) {
    OrdersDeliveryPageServices s;
    s.bloc = c.bloc();
    s.clock = c.clock();
    s.attendance = c.attendance();
    // The flag travels as a bool in the route's extra and is read back by scanOrderPage:
    // openScan(true) ends in a ScanOrderPage built with true.
    s.openScan = [c](bool subOrder) { c.push(AppRoute::ordersDeliveryScan, subOrder); };
    s.openWallet = [c] { c.push(AppRoute::ordersDeliveryWallet); };
    s.openTransfer = [c] { c.push(AppRoute::ordersDeliveryWalletTransfer); };
    s.goLanding = [c] {
        if (c.router) c.router->go(AppRoute::landing);
    };
    // std::any gives a value back only under its exact type, so the reader of this extra must ask
    // for OrderDetailsPageArgs itself.
    s.openDetails = [c](OrderDetailsPageArgs args) { c.push(AppRoute::ordersDeliveryDetails, std::move(args)); };
    s.openOnSite = [c](OnSiteOrderDetailsArgs args) { c.push(AppRoute::ordersDeliveryOnSite, std::move(args)); };
    s.makeDetailPane = [c](QWidget* parent) { return deliveryDetailPane(c, parent); };
    return new OrdersDeliveryPage(std::move(s));
}

QWidget* scanOrderPage(const DeliveryRouteContext& c, const RouteMatch& m) {
    ScanOrderDeps deps;
    deps.bloc = c.bloc().get();
    deps.clock = c.clock();
    deps.controller = c.camera(*deps.clock);
    deps.pop = [c] { c.pop(); };
    // A route opened without a bool extra falls back to false, the same value openScan(false)
    // sends.
    return new ScanOrderPage(m.extraAs<bool>().value_or(false), std::move(deps));
}

QWidget* subOrderAssignPage(const DeliveryRouteContext& c) {
    return new PartialOrderAssign(*c.bloc(), [c] { c.pop(); });
}

}  // namespace

// The router must not be null: it is used directly here, while the callbacks test their own
// guarded pointer.
void installDeliveryRoutes(AppRouter* router, ServiceLocator& l) {
    // The initializer is positional and follows the field order of DeliveryRouteContext. The
    // context is local, so the builders below each capture a copy.
    const DeliveryRouteContext c{router,
                                 makerOf<OrdersDeliveryBloc>(l),
                                 makerOf<Clock>(l),
                                 makerOf<CameraScannerFactory>(l),
                                 makerOf<AttendanceTrackerModalManager>(l),
                                 deliveryDetailServices(router, l)};
    router->setPageBuilder(AppRoute::ordersDelivery, [c](const RouteMatch&) { return ordersDeliveryPage(c); });
    router->setPageBuilder(AppRoute::ordersDeliveryScan, [c](const RouteMatch& m) { return scanOrderPage(c, m); });
    router->setPageBuilder(AppRoute::ordersDeliverySubOrderAssign, [c](const RouteMatch&) { return subOrderAssignPage(c); });
    router->setPageBuilder(AppRoute::ordersDeliveryDetails, [c](const RouteMatch& m) { return orderDetailsPage(c, m); });
    router->setPageBuilder(AppRoute::ordersDeliveryOnSite, [c](const RouteMatch& m) { return onSiteOrderPage(c, m); });
    router->setPageBuilder(AppRoute::ordersDeliveryWallet, [c](const RouteMatch& m) { return walletPage(c, m); });
    router->setPageBuilder(AppRoute::ordersDeliveryWalletTransfer, [c](const RouteMatch& m) { return transferWalletPage(c, m); });
}
