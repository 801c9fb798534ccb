#include "core/helpers/clock.h"
#include "app_setup/routing/root_router.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QPushButton>

#include "core/env/env.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_test_fixture.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/location/view/setup_page.h"
#include "features/orders_management/orders_management_registration.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "support/await.h"
#include "support/posted_events.h"

namespace {

QString textOf(AppRouter& router, const char* name) {
    auto* label = router.currentPage()->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QString();
}

TEST(RootRouterTest, PagesNameTheirScreenAndReadTheirArgumentsIgnoringExtrasOfAnotherType) {
    std::unique_ptr<AppRouter> router(buildRootRouter(nullptr, nullptr, Clock::system()));
    router->setAnimated(false);
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));  // the first location; unknown status stays

    struct Case {
        QString location;
        std::any extra;
        QString screen;
        QString argument;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("/landing/pos-landing/pos-order-details?id=12"), {}, QStringLiteral("OrderDetailsPage"),
         QStringLiteral("order id: 12")},
        {QStringLiteral("/landing/pos-landing/pos-order-details?id=x"), {}, QStringLiteral("OrderHistoryTablePage"), {}},
        {QStringLiteral("/landing/pos-landing/pos-order-details"), {}, QStringLiteral("OrderHistoryTablePage"), {}},
        {QStringLiteral("/landing/orders-delivery/scan"), {}, QStringLiteral("ScanOrderPage"), QStringLiteral("flag: false")},
        {QStringLiteral("/landing/orders-delivery/scan"), std::any(true), QStringLiteral("ScanOrderPage"),
         QStringLiteral("flag: true")},
        {QStringLiteral("/landing/inventory"), std::any(42), QStringLiteral("InventoryScreen"),
         QStringLiteral("initial search: none")},
        {QStringLiteral("/landing/tasks-landing/customers-page"), {}, QStringLiteral("TaskDetailsPage"),
         QStringLiteral("flags: false, false")},
    };
    for (const Case& c : cases) {
        router->go(c.location, c.extra);
        EXPECT_EQ(textOf(*router, "routeScreen"), c.screen) << c.location.toStdString();
        if (!c.argument.isEmpty()) {
            EXPECT_EQ(textOf(*router, "routeArguments"), c.argument) << c.location.toStdString();
        }
        EXPECT_TRUE(textOf(*router, "routeLocation").endsWith(c.location)) << c.location.toStdString();
    }
    // The landing route is the landing screen; its hub leads to the point of sale.
    router->go(QStringLiteral("/landing"));
    ASSERT_NE(qobject_cast<StoreModeLandingScreen*>(router->currentPage()), nullptr);
    router->resize(1400, 900);
    router->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(router.get()));
    ASSERT_TRUE(test_support::drainPostedEvents());  // the screen's layout has run
    auto* link = router->currentPage()->findChild<QLabel*>(QStringLiteral("landingHub_pos-landing"));
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(router->location(), QStringLiteral("/landing/pos-landing"));
    router->hide();
    // The device setup page starts on the step an integer extra names (clamped), else on the first.
    for (const auto& [extra, step] : std::vector<std::pair<std::any, int>>{
             {std::any(3), 3}, {std::any(7), 3}, {std::any(-2), 0}, {std::any(QStringLiteral("3")), 0}, {{}, 0}}) {
        router->go(QStringLiteral("/setup"), extra);
        auto* page = dynamic_cast<SetupPage*>(router->currentPage());
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->currentStep(), step);
    }
}

// The orders route over the feature's registry rows: the real page, a new state holder for each
// visit, the palette's query and its orders shown without a request.
class RootRouterOrdersTest : public RestFixture {
protected:
    // The process registry without the test main's rows; they are back once the test ends.
    void SetUp() override {
        RestFixture::SetUp();
        processClock_ = sl.isRegistered<Clock>() ? sl.get<Clock>() : nullptr;
        sl.reset();
    }
    void TearDown() override {
        router_.reset();
        sl.reset();
        if (processClock_) sl.registerSingleton<Clock>(processClock_);
        RestFixture::TearDown();
    }
    std::unique_ptr<AppRouter> router_;
    std::shared_ptr<Clock> processClock_;
};

TEST_F(RootRouterOrdersTest, TheOrdersRouteOpensTheOrdersPageWithThePalettesQueryAndOrders) {
    sl.reset();  // the test main registered the system clock: this test runs on its own
    sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&clock_, [](Clock*) {}));
    sl.registerSingleton<RestClientHttp>(client_);
    registerOrdersManagement(sl);
    router_.reset(buildRootRouter(nullptr, nullptr, clock_));
    router_->setAnimated(false);
    router_->resize(1400, 900);
    router_->show();

    OrderResponseEntity seed;
    auto order = std::make_shared<OrderEntity>();
    order->id = 7;
    order->status = QStringLiteral("pending");
    order->details = MainOrderDetails{};
    seed.orders = {order};
    router_->go(QStringLiteral("/landing/orders"), std::any(GlobalSearchPrefill{QStringLiteral(" ORD-7 "), std::any(seed)}));
    auto* page = dynamic_cast<OrdersPage*>(router_->currentPage());
    ASSERT_NE(page, nullptr);
    OrdersBloc* first = &page->bloc();
    ASSERT_TRUE(test_support::waitUntil([&] { return first->state().scope().search == QStringLiteral("ORD-7"); }));
    ASSERT_TRUE(test_support::waitUntil([&] { return first->state().scope().currentList().isLoaded(); }));
    EXPECT_EQ(first->state().scope().currentList().itemsOrEmpty().size(), 1);
    // The holder starts its requests from posted events; once those have run, every request the
    // network was handed has arrived when the server holds as many.
    ASSERT_TRUE(test_support::drainPostedEvents());
    ASSERT_TRUE(test_support::waitUntil([&] { return server_.requestCount() >= transport_->traffic().started; }));
    for (const auto& r : server_.requests()) EXPECT_NE(r.path, u'/' + ApiRoutes::location_orders());
    // Another payload is no seed: the query is searched.
    router_->go(QStringLiteral("/landing/orders"), std::any(GlobalSearchPrefill{QStringLiteral("ORD-8"), std::any(42)}));
    page = dynamic_cast<OrdersPage*>(router_->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return page->bloc().state().scope().search == QStringLiteral("ORD-8"); }));
    ASSERT_TRUE(test_support::waitUntil([&] {
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_orders()) return true;
        return false;
    }));
}

}  // namespace
