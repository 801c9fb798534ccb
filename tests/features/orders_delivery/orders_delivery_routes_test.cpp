/*
 * Opens the delivery routes on a real router and checks which page each leads to, with what
 * argument. The Routes fixture joins a fixture world, a themed window, a locator and the router;
 * the tests then navigate through the wide or compact shell, or straight through the router. Moves
 * started from a shell or by a tap are awaited by watching the current route, since they need not
 * be finished when the call returns.
 */
#include "features/orders_delivery/orders_delivery_routes.h"

#include <gtest/gtest.h>

#include <QListView>

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/pages/scan_order_page.h"
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "features/orders_delivery/view/widgets/overlays/attendance_tracker_modal.h"
#include "features/orders_delivery/view/widgets/overlays/partial_order_assign.h"
#include "features/orders_delivery/view/widgets/wide/orders_delivery_wide_shell.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// The delivery routes on a router of their own, over the fixtures' state holder.
struct Routes {
    // Order matters: the test's own services go in first, registerAbsentRouteRows fills just the
    // rows still missing, and the routes are installed once the locator has them all.
    explicit Routes(QSize size) : stage({false, "en"}, size) {
        // The world owns the bloc and the clock, so the locator gets pointers that delete nothing.
        // The world is declared first and therefore destroyed after the locator.
        locator.registerSingleton<OrdersDeliveryBloc>(std::shared_ptr<OrdersDeliveryBloc>(world.bloc.get(), [](auto*) {}));
        locator.registerSingleton<Clock>(std::shared_ptr<Clock>(&world.clock, [](auto*) {}));
        locator.registerSingleton<AttendanceTrackerModalManager>(std::make_shared<AttendanceTrackerModalManager>([] {}));
        router = stage.put(new AppRouter);
        router->setAnimated(false);
        delivery_view::registerAbsentRouteRows(locator);
        installDeliveryRoutes(router, locator);
    }
    template <class Page>
    Page* top() const {
        // Gives null when another kind of page is on top, so a null check in a test also checks
        // the page's type.
        return dynamic_cast<Page*>(router->currentPage());
    }
    DeliveryWorld world;
    delivery_view::Stage stage;
    ServiceLocator locator;
    AppRouter* router = nullptr;
};

TEST(OrdersDeliveryRoutesTest, TheListOpensTheScanAssignAndWalletRoutes) {
    Routes r({1400, 900});
    r.router->go(AppRoute::ordersDelivery);
    QApplication::processEvents();
    auto* page = r.top<OrdersDeliveryPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->wideShell(), nullptr);
    page->wideShell()->openScan();
    ASSERT_TRUE(test_support::waitUntil([&] { return r.router->currentRoute() == AppRoute::ordersDeliveryScan; }));
    ASSERT_NE(r.top<ScanOrderPage>(), nullptr);
    EXPECT_FALSE(r.top<ScanOrderPage>()->content()->isSubOrder());
    // Takes the scan page off, leaving the list page that `page` points to, whose shell opens the
    // wallet next.
    r.router->maybePop();
    page->wideShell()->openWallet();
    ASSERT_TRUE(test_support::waitUntil([&] { return r.router->currentRoute() == AppRoute::ordersDeliveryWallet; }));
    // The extra argument makes it a sub-order scan; the same route opened by openScan() above
    // scans a whole order.
    r.router->go(AppRoute::ordersDeliveryScan, true);
    ASSERT_NE(r.top<ScanOrderPage>(), nullptr);
    EXPECT_TRUE(r.top<ScanOrderPage>()->content()->isSubOrder());
    r.router->go(AppRoute::ordersDeliverySubOrderAssign);
    EXPECT_NE(r.top<PartialOrderAssign>(), nullptr);
}

TEST(OrdersDeliveryRoutesTest, Below920ATapOpensTheDetailsAndOnSiteRoutesWithTheirArguments) {
    // 919 is the last width that gets the compact shell; from 920 on the page is wide.
    Routes r({919, 900});
    // Only the shipping method sets this order apart from order 1, so it alone decides which route
    // a tap opens.
    QJsonObject onSite = p::order(57);
    onSite["shipping_method"] = QStringLiteral("On Site Delivery");
    r.world.tenant.setActiveOrders(p::activeOrders({p::order(1), onSite}));
    r.router->go(AppRoute::ordersDelivery);
    ASSERT_TRUE(r.world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() != nullptr; }));
    QApplication::processEvents();
    OrdersDeliveryCompactShell* shell = r.top<OrdersDeliveryPage>()->compactShell();
    ASSERT_NE(shell, nullptr);
    OrdersListView* list = shell->listView();
    // A list view lays its rows out lazily; doing it now gives pointOf real row positions.
    list->list()->doItemsLayout();
    list->tapAt(list->pointOf(OrderKind::order, 1));
    ASSERT_TRUE(test_support::waitUntil([&] { return r.router->currentRoute() == AppRoute::ordersDeliveryDetails; }));
    r.router->maybePop();
    // The list must be the current route again before the second tap, or that tap would not reach
    // it.
    ASSERT_TRUE(test_support::waitUntil([&] { return r.router->currentRoute() == AppRoute::ordersDelivery; }));
    list->tapAt(list->pointOf(OrderKind::order, 57));
    ASSERT_TRUE(test_support::waitUntil([&] { return r.router->currentRoute() == AppRoute::ordersDeliveryOnSite; }));
}

}  // namespace
