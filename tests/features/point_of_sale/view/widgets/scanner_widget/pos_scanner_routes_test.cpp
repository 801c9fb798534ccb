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
#include "core/helpers/service_locator.h"
#include "support/await.h"

using namespace scanner_test;

namespace {

TEST(PosScannerRoutesTest, TheCameraRouteTakesACallbackAsItsBackAction) {
    ServiceLocator locator;
    EXPECT_EQ(makeScannerOverlay(locator, false), nullptr);  // nothing to build it from
    auto catalog = std::make_shared<WatchCatalogUseCase>(std::make_shared<FakeBarcodeCatalog>());
    locator.registerLazySingleton<WatchCatalogUseCase>([catalog] { return catalog; });
    locator.registerLazySingleton<PosOrdersBloc>([] { return std::make_shared<PosOrdersBloc>(); });
    locator.registerLazySingleton<PosScannerBloc>([&locator] {
        return std::make_shared<PosScannerBloc>(locator.get<WatchCatalogUseCase>(), *locator.get<PosOrdersBloc>(), Clock::system());
    });

    AppRouter router;
    router.setAnimated(false);
    for (AppRoute route : AppRouteNavigation::all())
        router.setPageBuilder(route, [](const RouteMatch&) { return new QWidget; });
    installPosScannerRoutes(&router, locator);
    const QString location = QStringLiteral("/landing/pos-landing/pos-camera-scanner");

    int backs = 0;
    router.go(location, std::any(std::function<void()>([&backs] { ++backs; })));
    auto* pane = dynamic_cast<CameraScannerPane*>(router.currentPage());
    ASSERT_NE(pane, nullptr);
    pane->back();
    EXPECT_EQ(backs, 1);

    router.go(location, std::any(42));  // another extra: a back action that does nothing
    pane = dynamic_cast<CameraScannerPane*>(router.currentPage());
    ASSERT_NE(pane, nullptr);
    pane->back();
    EXPECT_EQ(backs, 1);

    std::unique_ptr<QWidget> overlay(makeScannerOverlay(locator, true));
    ASSERT_NE(dynamic_cast<ScannerOverlay*>(overlay.get()), nullptr);
    EXPECT_TRUE(static_cast<ScannerOverlay*>(overlay.get())->isNarrow());
}

// The point of sale's page shows the keyboard-scanner view when it switches to the scanner.
TEST(PosScannerRoutesTest, TheShellShowsTheOverlayForItsScannerView) {
    ServiceLocator locator;
    auto catalog = std::make_shared<WatchCatalogUseCase>(std::make_shared<FakeBarcodeCatalog>());
    locator.registerLazySingleton<WatchCatalogUseCase>([catalog] { return catalog; });
    locator.registerLazySingleton<PosOrdersBloc>([] { return std::make_shared<PosOrdersBloc>(); });
    locator.registerLazySingleton<PosCatalogBloc>([catalog] { return std::make_shared<PosCatalogBloc>(catalog); });
    locator.registerLazySingleton<PosScannerBloc>([&locator] {
        return std::make_shared<PosScannerBloc>(locator.get<WatchCatalogUseCase>(), *locator.get<PosOrdersBloc>(), Clock::system());
    });
    std::unique_ptr<QWidget> shell(buildPosShellPage(nullptr, locator, nullptr));
    auto* page = dynamic_cast<PosShellPage*>(shell.get());
    ASSERT_NE(page, nullptr);
    shell->resize(1400, 900);
    shell->show();
    ASSERT_TRUE(test_support::waitUntil([&] { return page->startupDone(); }));
    page->toggleScanner();
    auto overlay = [&] { return dynamic_cast<ScannerOverlay*>(shell->findChild<QWidget*>(QStringLiteral("scannerOverlay"))); };
    ASSERT_TRUE(test_support::waitUntil([&] { return overlay() != nullptr; }));
    EXPECT_FALSE(overlay()->isNarrow());
    EXPECT_NE(overlay()->pane()->findChild<QWidget*>(QStringLiteral("posQuickActionsBar")), nullptr);
}

}  // namespace
