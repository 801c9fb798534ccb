#include "core/helpers/clock.h"
#include "app_setup/routing/root_router.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QPushButton>

#include "core/env/env.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_test_fixture.h"
#include "features/global_search/api/global_search_prefill.h"
#include "core/state/root_holders.h"
#include "features/location/location_registration.h"
#include "features/location/view/setup_page.h"
#include "features/orders_management/orders_management_registration.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "core/state/bloc_observer.h"
#include "support/auth_world.h"
#include "support/await.h"
#include "support/posted_events.h"

namespace {

// A page naming the location it was built for.
QWidget* namedPage(const RouteMatch& m) {
    auto* page = new QLabel(m.location);
    page->setObjectName(QStringLiteral("page"));
    return page;
}

struct Unregistered {};

// Counts the events, of any state holder, whose text holds a fragment.
class EventCounter final : public BlocObserver {
public:
    explicit EventCounter(QString fragment) : fragment_(std::move(fragment)) {}
    void onEvent(const BlocBase&, const QString&, const QString& text) override {
        if (text.contains(fragment_)) ++count;
    }
    int count = 0;

private:
    QString fragment_;
};

// A user whose tenant lacks the right to change the device's location signs in on an unclaimed
// device: the redirect asks the session once for personal mode, though it runs again on every
// state either holder emits and at each step of its chain, and the landing follows.
TEST(RootRouterTest, ASignInWithoutTheLocationRightAsksOnceForPersonalModeAndLands) {
    AuthWorld auth;
    AuthBloc& bloc = auth.makeBloc();
    auth.world.central.on("POST", "/api/auth/login",
                          test_support::answer(200, test_support::signInAnswer(QJsonArray{
                                                        test_support::tenantJson(QStringLiteral("acme"), QStringLiteral("Acme"))})));
    ServiceLocator locator;
    RootHolders holders(locator);
    RouteTable routes;
    routes.add([](const RouteContext& c) {
        for (AppRoute route : AppRouteNavigation::all()) c.router.setPageBuilder(route, namedPage);
    });
    std::unique_ptr<AppRouter> router(
        buildRootRouter(auth.world.session, auth.bloc, routes, RootRouterParts{holders, Clock::system(), {}}));
    router->setAnimated(false);
    auto asks = std::make_shared<EventCounter>(QStringLiteral("choosePersonalMode("));
    BlocObserver::setGlobal(asks);

    bloc.add(AuthLoginRequest{LoginParams{"sara@example.com", IdentifierType::email, "pw"}});
    EXPECT_TRUE(test_support::waitUntil([&] { return router->currentRoute() == AppRoute::landing; })) << router->location().toStdString();
    EXPECT_TRUE(auth.world.settle());
    BlocObserver::setGlobal(nullptr);
    EXPECT_EQ(asks->count, 1);
    EXPECT_EQ(router->currentRoute(), AppRoute::landing);
    ASSERT_NE(auth.world.session->currentSnapshot(), nullptr);
    EXPECT_EQ(auth.world.session->currentSnapshot()->deviceMode, DeviceMode::personal);
}

TEST(RootRouterTest, TheFeaturesRegistrationsGiveThePagesOverTheRootsHoldersAndClock) {
    ServiceLocator locator;
    RootHolders holders(locator);
    RouteTable routes;
    QStringList installed;
    AppRouter* seen = nullptr;
    routes.add([&](const RouteContext& c) {
        installed << QStringLiteral("first");
        seen = &c.router;
        EXPECT_EQ(&c.holders, &holders);
        EXPECT_EQ(&c.clock, &Clock::system());
        c.router.setPageBuilder(AppRoute::splash, namedPage);
    });
    routes.add([&](const RouteContext& c) {
        installed << QStringLiteral("second");
        c.router.setPageBuilder(AppRoute::landing, namedPage);
    });
    std::unique_ptr<AppRouter> router(buildRootRouter(nullptr, nullptr, routes, RootRouterParts{holders, Clock::system(), {}}));
    router->setAnimated(false);
    EXPECT_EQ(installed, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    EXPECT_EQ(seen, router.get());
    // The first location; unknown status stays there.
    EXPECT_EQ(router->location(), QStringLiteral("/splash"));
    ASSERT_NE(router->currentPage(), nullptr);
    EXPECT_EQ(router->currentPage()->objectName(), QStringLiteral("page"));
}

// A registration whose screen needs a type the registry lacks fails when the root builds its
// router, naming the type; nothing waits for a navigation to find a null.
TEST(RootRouterTest, AMissingRegistrationFailsAtStartNamingTheType) {
    ServiceLocator locator;
    RootHolders holders(locator);
    for (int kind = 0; kind < 2; ++kind) {
        RouteTable routes;
        routes.add([&](const RouteContext& c) {
            if (kind == 0) c.holders.reader<Unregistered>();
            else makerOf<Unregistered>(locator);
            ADD_FAILURE() << "the registration went on";
        });
        try {
            delete buildRootRouter(nullptr, nullptr, routes, RootRouterParts{holders, Clock::system(), {}});
            ADD_FAILURE() << "no failure";
        } catch (const ServiceLocatorError& e) {
            EXPECT_NE(std::string(e.what()).find("Unregistered"), std::string::npos) << e.what();
        }
    }
}

// The device setup route starts on the step an integer extra names (clamped), else on the first.
TEST(RootRouterTest, TheSetupRouteStartsOnTheStepItsExtraNames) {
    ServiceLocator locator;
    registerLocation(locator);
    RootHolders holders(locator);
    std::unique_ptr<AppRouter> router(
        buildRootRouter(nullptr, nullptr, RouteTable::of(locator), RootRouterParts{holders, Clock::system(), {}}));
    router->setAnimated(false);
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
        holders_.reset();
        sl.reset();
        if (processClock_) sl.registerSingleton<Clock>(processClock_);
        RestFixture::TearDown();
    }
    std::unique_ptr<RootHolders> holders_;
    std::unique_ptr<AppRouter> router_;
    std::shared_ptr<Clock> processClock_;
};

TEST_F(RootRouterOrdersTest, TheOrdersRouteOpensTheOrdersPageWithThePalettesQueryAndOrders) {
    sl.reset();  // the test main registered the system clock: this test runs on its own
    sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&clock_, [](Clock*) {}));
    sl.registerSingleton<RestClientHttp>(client_);
    registerOrdersManagement(sl);
    holders_ = std::make_unique<RootHolders>(sl);
    router_.reset(buildRootRouter(nullptr, nullptr, RouteTable::of(sl), RootRouterParts{*holders_, clock_, {}}));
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
