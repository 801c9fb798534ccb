/*
 * Checks that a click on a landing page link reaches the attendance page through a router built
 * from a route table. The test fills a service locator with the bloc and token service of the test
 * worlds, adds the landing page and the attendance routes to the table, builds the root router
 * from it and follows the link.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "app_setup/routing/root_router.h"
#include "core/helpers/service_locator.h"
#include "core/state/root_holders.h"
#include "features/attendance/attendance_registration.h"
#include "support/posted_events.h"
#include "support/window_waits.h"
#include "features/attendance/attendance_world.h"
#include "features/attendance/qr_world.h"
#include "features/attendance/view/pages/attendance_screen.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"

using namespace attendance_test;

namespace {

// The landing's "All screens" link leads to the attendance page the feature registers over the
// root's holders.
TEST(AttendanceRouteTest, TheLandingLinkOpensTheAttendancePage) {
    AttendanceWorld w;
    w.start();
    QrWorld qr;
    ServiceLocator locator;
    // The factory hands out the world's own bloc, so the page shares it with the world instead of
    // getting a new one.
    locator.registerFactory<AttendanceBloc>([&] { return w.bloc; });
    locator.registerLazySingleton<AttendanceQrTokenService>([&] { return qr.service; });
    RootHolders holders(locator);
    RouteTable routes;
    routes.add([&](const RouteContext& c) {
        c.router.setPageBuilder(AppRoute::landing, [&](const RouteMatch&) -> QWidget* {
            LandingScreenServices services;
            services.clock = &qr.clock;
            return new StoreModeLandingScreen(std::move(services));
        });
        installAttendanceRoutes(c, locator);
    });
    // Declared after the locator, holders and routes, root is destroyed before them, while what
    // the route lambdas capture by reference still exists.
    QWidget root;
    AppRouter* router = buildRootRouter(nullptr, nullptr, routes, RootRouterParts{holders, qr.clock, {}}, &root);
    router->setAnimated(false);
    root.resize(1400, 900);
    router->resize(1400, 900);
    router->go(QStringLiteral("/landing"));
    ASSERT_NE(qobject_cast<StoreModeLandingScreen*>(router->currentPage()), nullptr);
    root.show();
    ASSERT_TRUE(test_support::waitUntilExposed(root));
    ASSERT_TRUE(test_support::drainPostedEvents());  // the screen's layout has run
    auto* link = router->currentPage()->findChild<QLabel*>(QStringLiteral("landingHub_attendance"));
    ASSERT_NE(link, nullptr);
    // The click goes to the centre of the link's rectangle, which is why the layout has to be done
    // first.
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    EXPECT_EQ(router->location(), QStringLiteral("/landing/attendance"));
    auto* screen = dynamic_cast<AttendanceScreen*>(router->currentPage());
    ASSERT_NE(screen, nullptr);  // the page itself, not a placeholder
    EXPECT_EQ(screen->view(), AttendanceScreen::View::location);  // no session: the location view
}

}  // namespace
