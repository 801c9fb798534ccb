/*
 * Takes pictures of the wallet and transfer pages for each gallery case and checks them for layout
 * and text problems. Each test brings a page into a state by steering the tenant's answers, waits
 * until that state is on screen and hands the window to shoot. Both widths, 919 and 1400, run on
 * one world, so answers set for one picture stay in force until they are replaced. The order of
 * steps therefore matters: answer first, then page, then wait, then picture.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/delivery_view_world.h"
#include "features/orders_delivery/view/pages/transfer_wallet_page.h"
#include "features/orders_delivery/view/pages/wallet_page.h"
#include "features/orders_delivery/view/widgets/wallet/wallet_transaction_list.h"
#include "support/posted_events.h"
#include "support/fake_camera_controller.h"
#include "support/gallery_check.h"
#include "support/kit_settings_guard.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// The texts the tenant sends, in either script.
const QStringList kData{"Store 3", "Store 4", "150.10"};

QJsonArray rows(int count) {
    QJsonArray list;
    for (int i = 1; i <= count; ++i) {
        QJsonObject row = p::transaction(i, QString::number(10 + i) + QStringLiteral(".50"));
        // The test for 3 comes first, so row 6 is a debit and not a card payment. Of 12 rows, 3,
        // 6, 9 and 12 are debits, 2, 4, 8 and 10 are card payments with an order, and the rest
        // stay plain credits. Amounts start at 11.50.
        if (i % 3 == 0) {
            row["type"] = QStringLiteral("debit");
            row["facilitated_by"] = QStringLiteral("Store 4");
        } else if (i % 2 == 0) {
            row["order_id"] = QStringLiteral("ORD-10%1").arg(i);
            row["account_type"] = QStringLiteral("card");
        }
        list.append(row);
    }
    return list;
}

class WalletPagesGalleryTest : public ::testing::TestWithParam<GalleryCase> {
protected:
    void shoot(QWidget& window, const QString& stem) {
        const GalleryCase c = GetParam();
        QTest::mouseMove(&window, QPoint(window.width() - 2, window.height() - 2));  // no button hovered
        // Handling one event can post others, so a single pass could leave layout or painting
        // unfinished in the picture.
        for (int i = 0; i < 4; ++i) QApplication::processEvents();
        test_support::drainPostedEvents();
        const QStringList problems = test_support::galleryProblems(window, c.picture(kData));
        // Problems do not stop the method, so the picture is still saved and can be looked at.
        EXPECT_TRUE(problems.isEmpty()) << stem.toStdString() << "\n" << problems.join(QLatin1Char('\n')).toStdString();
        const QString path = c.artifactPath(QStringLiteral(VANTO_TEST_ARTIFACTS "/orders_delivery"), stem);
        ASSERT_TRUE(window.grab().toImage().save(path)) << path.toStdString();
    }
    WalletView* wallet(Stage& stage) {
        auto* page = stage.put(new WalletPage(WalletPageDeps{world.bloc.get(), &world.clock, [] {}, [] {}}));
        return page->content();
    }

    // Both guards come before the world, so they hold while it is built and until it is gone.
    // Running animations or a dark platform setting would change the pictures.
    ReduceMotionGuard still{true};
    PrefersDarkGuard platformLight{false};
    DeliveryWorld world;
};

TEST_P(WalletPagesGalleryTest, WalletPageInEachState) {
    // Gives the collection tracker an order to count; without orders its total would be 0.
    world.tenant.setActiveOrders(p::activeOrders({p::order(57, "on the way", "100.00")}));
    world.load();
    const QString next = DriverTenant::baseUrl() + u'/' + ApiRoutes::driver_wallet() + QStringLiteral("?page=2");
    for (const int width : {919, 1400}) {
        Stage stage(GetParam(), {width, 900});
        // Loading: the first page is slow.
        auto hold = std::make_shared<test_support::AnswerHold>();
        LoopbackHttpServer::Response held = reply(200, p::text(p::walletPage(rows(12), next)));
        held.hold = hold;
        // Has to be queued before the page is made, because opening it sends the request.
        world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_wallet(), held);
        WalletView* view = wallet(stage);
        // Loading in the state and a request held by the server together make sure that the
        // picture cannot be overtaken by the answer.
        ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.wallet.transactions.isLoading() && hold->holding() == 1; }));
        shoot(stage.window(), QStringLiteral("delivery_wallet_loading_%1").arg(width));
        hold->release();
        ASSERT_TRUE(test_support::waitUntil([&] { return view->list()->isVisible(); }));
        shoot(stage.window(), QStringLiteral("delivery_wallet_rows_%1").arg(width));

        world.tenant.setWalletPage(p::walletPage({}));
        view = wallet(stage);
        ASSERT_TRUE(test_support::waitUntil([&] { return view->feedback() != nullptr; }));
        shoot(stage.window(), QStringLiteral("delivery_wallet_empty_%1").arg(width));

        world.tenant.answer(ApiRoutes::driver_wallet(), 500, R"({"message":{"en":"Server down","ar":"الخادم متوقف"}})");
        view = wallet(stage);
        ASSERT_TRUE(test_support::waitUntil([&] { return world.state().wallet.transactions.asError() && view->feedback(); }));
        shoot(stage.window(), QStringLiteral("delivery_wallet_error_%1").arg(width));
        // Ends the standing failure, so that the next width does not begin with it.
        world.tenant.setWalletPage(p::walletPage({p::transaction(1)}));
    }
}

TEST_P(WalletPagesGalleryTest, TransferPageAndItsSheet) {
    for (const int width : {919, 1400}) {
        Stage stage(GetParam(), {width, 900});
        for (const bool camera : {true, false}) {
            TransferWalletDeps deps{world.bloc.get(), std::make_unique<FakeCameraController>(camera), &world.clock, [] {}, {}};
            auto* page = stage.put(new TransferWalletPage(std::move(deps)));
            shoot(stage.window(), QStringLiteral("delivery_transfer_%1_%2").arg(camera ? "camera" : "no_camera").arg(width));
            // The sheet is photographed over the page without a camera, so the other page is done
            // here.
            if (camera) continue;
            page->content()->openManualEntry();
            ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 1; }));
            // Jumps to the end of the sheet's opening, which would otherwise be caught halfway.
            ModalHost::of(page).top()->finishTransition();
            shoot(stage.window(), QStringLiteral("delivery_transfer_sheet_%1").arg(width));
            // Closes route after route until pop reports that none was left, so the stage is not
            // torn down with a sheet still open.
            if (ModalHost* host = ModalHost::maybeOf(&stage.themed.scope()))
                while (host->pop()) {
                }
            ASSERT_TRUE(test_support::waitUntil([&] { return openRoutes(stage) == 0; }));
            test_support::drainPostedEvents();
        }
    }
}

// Builds names such as light_en; GoogleTest wants them unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(AllCases, WalletPagesGalleryTest, ::testing::ValuesIn(allGalleryCases()),
                         [](const auto& info) { return std::string(info.param.dark ? "dark_" : "light_") + info.param.language; });

}  // namespace
