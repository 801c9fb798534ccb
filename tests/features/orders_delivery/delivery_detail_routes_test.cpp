/*
 * Opens the delivery routes in a real router and checks which page or pane shows an order at each
 * window width. Below 920 a tap in the list pushes a page of its own, while the wide shell fills a
 * pane beside the list. build() prepares the services, the routes and the loaded orders, so each
 * test calls it first. The tests also check that links go through the registered opener and that
 * texts from the server are never shown as markup.
 */
#include "features/orders_delivery/delivery_detail_routes.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListView>

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "features/orders_delivery/orders_delivery_routes.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/on_site_order_page.h"
#include "features/orders_delivery/view/pages/order_details_page.h"
#include "features/orders_delivery/view/pages/orders_delivery_page.h"
#include "features/orders_delivery/view/widgets/compact/orders_delivery_compact_shell.h"
#include "features/orders_delivery/view/widgets/detail/customer_contact_links.h"
#include "features/orders_delivery/view/widgets/detail/delivery_order_detail_pane.h"
#include "features/orders_delivery/view/widgets/list/orders_list_view.h"
#include "support/children_of_type.h"
#include "ui_kit/widgets/display/kit_text.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// Records the links and reports success, so a click on a phone number can be checked without
// starting an application.
struct CountingOpener final : LinkOpener {
    bool open(const QUrl& url) override {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

QString plain(QString text) {
    // U+2066 and U+2069 are invisible marks that isolate the direction of a piece of text. They
    // would make the title differ from the plain "Order #ORD-1".
    text.remove(QChar(0x2066)).remove(QChar(0x2069));
    return text;
}

// The feature's routes over a registry holding what the composition root registers.
class DeliveryDetailRoutesTest : public ::testing::Test {
protected:
    void build(QSize size) {
        stage = std::make_unique<delivery_view::Stage>(GalleryCase{false, "en"}, size);
        // The bloc and the clock belong to the world, so these pointers have empty deleters; the
        // registry would otherwise delete them a second time.
        locator.registerSingleton<OrdersDeliveryBloc>(std::shared_ptr<OrdersDeliveryBloc>(world.bloc.get(), [](auto*) {}));
        locator.registerSingleton<Clock>(std::shared_ptr<Clock>(&world.clock, [](auto*) {}));
        locator.registerSingleton<LinkOpener>(opener);
        router = stage->put(new AppRouter);
        // Without animations a page change takes effect without a transition to wait for.
        router->setAnimated(false);
        delivery_view::registerAbsentRouteRows(locator);
        installDeliveryRoutes(router, locator);
        // Order 57 is delivered on site and shares its number with the group added below, whose
        // single sub-order the on-site page must show.
        QJsonObject onSite = p::order(57);
        onSite["shipping_method"] = QStringLiteral("On Site Delivery");
        world.tenant.setActiveOrders(p::activeOrders({p::order(1), onSite, p::group(57, {p::subOrder(5, 57, "complete")})}));
        router->go(AppRoute::ordersDelivery);
        // The tests use the list as soon as build() returns, so the orders have to be loaded here.
        // Processing events afterwards lets the widgets take up the new state.
        ASSERT_TRUE(world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() != nullptr; }));
        QApplication::processEvents();
    }
    template <class Page>
    Page* top() const {
        // Gives null while another kind of page is on top, which is why the tests can poll it
        // until their page appears.
        return dynamic_cast<Page*>(router->currentPage());
    }

    // Declared first so that it is destroyed last: the registry and the widgets still point to its
    // bloc and clock while they are taken down.
    DeliveryWorld world;
    std::shared_ptr<CountingOpener> opener = std::make_shared<CountingOpener>();
    ServiceLocator locator;
    std::unique_ptr<delivery_view::Stage> stage;
    AppRouter* router = nullptr;
};

TEST_F(DeliveryDetailRoutesTest, Below920TheListOpensTheDetailsAndOnSitePages) {
    // 919 is the widest window that still gets the compact layout.
    build({919, 1000});
    OrdersListView* list = top<OrdersDeliveryPage>()->compactShell()->listView();
    // QListView may put off its layout, and the tap needs the rows at their final positions.
    list->list()->doItemsLayout();
    list->tapAt(list->pointOf(OrderKind::order, 1));
    ASSERT_TRUE(test_support::waitUntil([&] { return top<OrderDetailsPage>() != nullptr; }));
    // The page can be on top before its view has an order to show, so the two are waited for
    // separately.
    ASSERT_TRUE(test_support::waitUntil([&] { return top<OrderDetailsPage>()->view()->activeView() != nullptr; }));
    EXPECT_EQ(plain(top<OrderDetailsPage>()->view()->title()), QStringLiteral("Order #ORD-1"));
    router->maybePop();
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentRoute() == AppRoute::ordersDelivery; }));
    list->tapAt(list->pointOf(OrderKind::order, 57));
    ASSERT_TRUE(test_support::waitUntil([&] { return top<OnSiteOrderPage>() != nullptr; }));
    ASSERT_NE(top<OnSiteOrderPage>()->view(), nullptr);
    EXPECT_EQ(top<OnSiteOrderPage>()->view()->shown().subOrders.size(), 1);
    // Another extra on either route is no argument.
    router->go(AppRoute::ordersDeliveryOnSite, std::any(57));
    ASSERT_NE(top<OnSiteOrderPage>(), nullptr);
    EXPECT_EQ(top<OnSiteOrderPage>()->view(), nullptr);
}

TEST_F(DeliveryDetailRoutesTest, TheWideShellShowsTheSelectionInThePaneWithTheRegisteredLinks) {
    build({1400, 1000});
    const auto panes = test_support::childrenOf<DeliveryOrderDetailPane>(top<OrdersDeliveryPage>());
    ASSERT_EQ(panes.size(), 1u);
    EXPECT_FALSE(panes[0]->view().has_value());
    // Selects through the bloc rather than by a tap, so this test covers the way from the state to
    // the pane alone.
    world.bloc->add(DeliverySelectOrder{*world.listedOrder(1)});
    ASSERT_TRUE(test_support::waitUntil([&] { return panes[0]->view().has_value(); }));
    EXPECT_EQ(panes[0]->view()->main->id, 1);
    const auto calls = test_support::childrenOf<QAbstractButton>(panes[0]);
    QAbstractButton* call = nullptr;
    for (QAbstractButton* b : calls)
        if (b->objectName() == QLatin1String("customerCall")) call = b;
    ASSERT_NE(call, nullptr);
    // The click must end in the opener registered in build(), which shows that the pane takes it
    // from the registry.
    call->click();
    ASSERT_EQ(opener->opened.size(), 1);
    EXPECT_EQ(opener->opened[0].scheme(), QStringLiteral("tel"));
}

TEST_F(DeliveryDetailRoutesTest, ServerTextsShowAsPlainText) {
    build({1400, 1000});
    QJsonObject marked = p::order(2);
    marked["customer"] = QJsonObject{{"name", "<b>Noura</b><img src=x>"}, {"phone_number", "+966501234567"}};
    // This order is not in the loaded list; the event carries the whole order, so it can be
    // selected all the same.
    world.bloc->add(DeliverySelectOrder{delivery_view::orderOf(marked, world.clock)});
    const auto panes = test_support::childrenOf<DeliveryOrderDetailPane>(top<OrdersDeliveryPage>());
    ASSERT_EQ(panes.size(), 1u);
    ASSERT_TRUE(test_support::waitUntil([&] { return panes[0]->view().has_value(); }));
    bool shownAsTyped = false;
    for (const KitText* t : test_support::childrenOf<KitText>(panes[0]))
        if (t->text() == QStringLiteral("<b>Noura</b><img src=x>")) shownAsTyped = true;
    EXPECT_TRUE(shownAsTyped);
    // A QLabel left on its automatic format would render such a name as rich text, so any label
    // containing "<" must be set to plain text.
    for (const QLabel* label : panes[0]->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains(u'<') && label->textFormat() != Qt::PlainText) << label->text().toStdString();
}

}  // namespace
