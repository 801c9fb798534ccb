/*
 * Checks how the scanner views are reached: the camera pane through a router location, and the
 * keyboard-scanner overlay through its factory and the shell page. The services are assembled by
 * hand around a fake catalog and then passed to the route or page builder. The camera route takes
 * its back action from the navigation extra, while the shell builds the overlay only when the
 * scanner is toggled.
 */
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/routing/app_router.h"
#include "features/point_of_sale/view/widgets/scanner_widget/camera_scanner_pane.h"
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_fixture.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pages/pos_shell_route.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "support/await.h"

using namespace scanner_test;

namespace {

// Visits the same location twice with different extras, so the second visit also shows that the
// first callback is not carried over.
TEST(PosScannerRoutesTest, TheCameraRouteTakesACallbackAsItsBackAction) {
    EXPECT_EQ(makeScannerOverlay(PosRouteServices{}, false), nullptr);  // nothing to build it from
    auto services = std::make_shared<PosRouteServices>();
    services->clock = std::make_shared<ManualClock>();
    services->catalogUseCase = std::make_shared<WatchCatalogUseCase>(std::make_shared<FakeBarcodeCatalog>());
    services->orders = std::make_shared<PosOrdersBloc>();
    // The scanner keeps working on the orders bloc passed here, so that bloc has to be created
    // first. No repeat timing is checked in this test, so the system clock will do.
    services->scanner = std::make_shared<PosScannerBloc>(services->catalogUseCase, *services->orders, Clock::system());

    AppRouter router;
    // Without a transition the new page can be read from currentPage straight after go.
    router.setAnimated(false);
    // Gives every route a blank page, so the parent routes of the location can be built too. The
    // real scanner routes are installed afterwards, since stubs set last would take their place.
    for (AppRoute route : AppRouteNavigation::all())
        router.setPageBuilder(route, [](const RouteMatch&) { return new QWidget; });
    installPosScannerRoutes(&router, services);
    const QString location = QStringLiteral("/landing/pos-landing/pos-camera-scanner");

    int backs = 0;
    // std::any keeps the exact type it is given, so the lambda is wrapped in std::function first;
    // a bare lambda would be stored under its own closure type.
    router.go(location, std::any(std::function<void()>([&backs] { ++backs; })));
    auto* pane = dynamic_cast<CameraScannerPane*>(router.currentPage());
    ASSERT_NE(pane, nullptr);
    pane->back();
    EXPECT_EQ(backs, 1);

    router.go(location, std::any(42));  // another extra: a back action that does nothing
    pane = dynamic_cast<CameraScannerPane*>(router.currentPage());
    ASSERT_NE(pane, nullptr);
    pane->back();
    // The count stays at 1: the int extra neither fails the navigation nor reaches the earlier
    // callback.
    EXPECT_EQ(backs, 1);

    // The overlay is made without a parent, so the test owns it.
    std::unique_ptr<QWidget> overlay(makeScannerOverlay(*services, true));
    ASSERT_NE(dynamic_cast<ScannerOverlay*>(overlay.get()), nullptr);
    EXPECT_TRUE(static_cast<ScannerOverlay*>(overlay.get())->isNarrow());
}

// The point of sale's page shows the keyboard-scanner view when it switches to the scanner.
TEST(PosScannerRoutesTest, TheShellShowsTheOverlayForItsScannerView) {
    auto services = std::make_shared<PosRouteServices>();
    services->clock = std::make_shared<ManualClock>();
    services->catalogUseCase = std::make_shared<WatchCatalogUseCase>(std::make_shared<FakeBarcodeCatalog>());
    services->orders = std::make_shared<PosOrdersBloc>();
    services->catalog = std::make_shared<PosCatalogBloc>(services->catalogUseCase);
    services->scanner = std::make_shared<PosScannerBloc>(services->catalogUseCase, *services->orders, Clock::system());
    // The shell is held as a plain QWidget and cast afterwards, so a builder that returned another
    // page would fail the assertion below.
    std::unique_ptr<QWidget> shell(buildPosShellPage(nullptr, services, nullptr));
    auto* page = dynamic_cast<PosShellPage*>(shell.get());
    ASSERT_NE(page, nullptr);
    shell->resize(1400, 900);
    shell->show();
    // Startup finishes through the event loop, so the scanner is toggled only once the page
    // reports it done.
    ASSERT_TRUE(test_support::waitUntil([&] { return page->startupDone(); }));
    page->toggleScanner();
    // Searches again at each call, because the overlay does not exist until the toggle has taken
    // effect.
    auto overlay = [&] { return dynamic_cast<ScannerOverlay*>(shell->findChild<QWidget*>(QStringLiteral("scannerOverlay"))); };
    ASSERT_TRUE(test_support::waitUntil([&] { return overlay() != nullptr; }));
    // The window is 1400 wide, which gives the wide layout.
    EXPECT_FALSE(overlay()->isNarrow());
    EXPECT_NE(overlay()->pane()->findChild<QWidget*>(QStringLiteral("posQuickActionsBar")), nullptr);
}

}  // namespace
