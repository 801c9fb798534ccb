/*
 * Walks from the wallet to the transfer page and back by pressing the real buttons, over the
 * fixture world's server. Requests to the wallet route are counted to show the reload on return,
 * and a fake camera stands in for the scanner and counts how often one is made.
 */
#include <gtest/gtest.h>

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"
#include "features/orders_delivery/orders_delivery_routes.h"
#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"
#include "features/orders_delivery/view/pages/wallet_page.h"
#include "features/point_of_sale/api/camera_scanner_factory.h"
#include "support/fake_camera_controller.h"
#include "ui_kit/widgets/buttons/app_action_button.h"

namespace {

using namespace delivery;
using namespace delivery_view;

// The wallet routes as the program builds them: the wallet page pushes the transfer page, whose
// close button returns to the wallet and reloads it.
TEST(OrdersDeliveryWalletRoutesTest, TheWalletReachesTheTransferPageAndBack) {
    DeliveryWorld world;
    ServiceLocator locator;
    // Deletes nothing, as the world owns the bloc; the world is declared before the locator and so
    // outlives it.
    locator.registerSingleton<OrdersDeliveryBloc>(std::shared_ptr<OrdersDeliveryBloc>(world.bloc.get(), [](auto*) {}));
    locator.registerSingleton<Clock>(std::shared_ptr<Clock>(&world.clock, [](auto*) {}));
    int cameras = 0;
    // Must be registered before registerAbsentRouteRows, which would otherwise put in a factory
    // without a camera. The callback counts into a local variable, so the factory may not be used
    // after this test ends.
    locator.registerSingleton<CameraScannerFactory>(std::make_shared<CameraScannerFactory>(CameraScannerFactory{[&](Clock&) {
        ++cameras;
        return std::unique_ptr<CameraScannerController>(std::make_unique<FakeCameraController>(true));
    }}));
    Stage stage(GalleryCase{false, "en"}, {1400, 900});
    auto* router = stage.put(new AppRouter);
    router->setAnimated(false);
    delivery_view::registerAbsentRouteRows(locator);
    installDeliveryRoutes(router, locator);
    router->go(AppRoute::ordersDeliveryWallet);
    QApplication::processEvents();
    auto* wallet = dynamic_cast<WalletPage*>(router->currentPage());
    ASSERT_NE(wallet, nullptr);
    ASSERT_TRUE(test_support::waitUntil([&] { return world.requestsTo(ApiRoutes::driver_wallet()) >= 1; }));
    // The button is awaited separately, since a request sent does not yet mean its answer is on
    // the page.
    ASSERT_TRUE(test_support::waitUntil([&] { return wallet->content()->transferButton() != nullptr; }));

    press(wallet->content()->transferButton());
    ASSERT_TRUE(test_support::waitUntil([&] { return dynamic_cast<TransferWalletPage*>(router->currentPage()) != nullptr; }));
    EXPECT_EQ(cameras, 1);
    auto* transfer = dynamic_cast<TransferWalletPage*>(router->currentPage());
    // Read while the transfer page is open, so earlier loads do not matter: closing must add
    // exactly one request.
    const int loads = world.requestsTo(ApiRoutes::driver_wallet());
    press(transfer->content()->closeButton());
    // Compares the pointer, not the type: the same wallet page comes back, not a new one.
    ASSERT_TRUE(test_support::waitUntil([&] { return router->currentPage() == wallet; }));
    ASSERT_TRUE(test_support::waitUntil([&] { return world.requestsTo(ApiRoutes::driver_wallet()) == loads + 1; }));
}

}  // namespace
