#include <gtest/gtest.h>

#include <QApplication>

#include "core/env/env.h"
#include "core/helpers/service_locator.h"
#include "core/networking/rest_test_fixture.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/orders_management/orders_management_registration.h"
#include "features/orders_management/view/pages/orders_page.h"
#include "features/orders_management/view/state/orders_bloc.h"
#include "features/orders_management/view/widgets/kitchen/kitchen_board.h"
#include "features/orders_management/view/widgets/kitchen/orders_kitchen_view.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/order_payloads.h"
#include "support/themed_window.h"

namespace {

using test_support::waitUntil;

// The orders page the registration builds, over the registry's realtime manager: the kitchen
// board reloads when the manager reports a channel joined again after a loss.
class OrdersRegistrationTest : public RestFixture {
protected:
    void TearDown() override {
        if (themed_) themed_->scope().setChild(nullptr);
        delete page_;
        themed_.reset();
        manager_.reset();
        sl.reset();
        RestFixture::TearDown();
    }
    int ordersRequests() const {
        int n = 0;
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_orders()) ++n;
        return n;
    }

    WebSocketNotificationService dispatch_;
    FakeRealtimeSession session_;
    std::shared_ptr<WebSocketManager> manager_;
    std::unique_ptr<ThemedWindow> themed_;
    QWidget* page_ = nullptr;
};

TEST_F(OrdersRegistrationTest, TheKitchenBoardReloadsOnceWhenTheRealtimeLinkReturns) {
    sl.reset();
    sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&clock_, [](Clock*) {}));
    sl.registerSingleton<RestClientHttp>(client_);
    manager_ = std::make_shared<WebSocketManager>(session_, dispatch_, clock_);
    sl.registerSingleton<WebSocketManager>(manager_);
    registerOrdersManagement(sl);
    // One page, nothing more on the server.
    QJsonObject body = order_payloads::flatPage({order_payloads::mainOrder(1, 2, 0, QStringLiteral("processing"))}, {});
    body.insert(QStringLiteral("pagination"),
                QJsonObject{{QStringLiteral("orders_cursor"), QJsonObject{{QStringLiteral("total"), 1}, {QStringLiteral("next"), QJsonValue()}}},
                            {QStringLiteral("sub_orders_cursor"), QJsonObject{{QStringLiteral("total"), 0}, {QStringLiteral("next"), QJsonValue()}}}});
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, QJsonDocument(body).toJson()));
    themed_ = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
    ASSERT_TRUE(themed_->ready());
    page_ = buildOrdersPage(std::nullopt, std::nullopt, {});
    ASSERT_NE(page_, nullptr);
    themed_->scope().setChild(page_);
    themed_->window().resize(1400, 900);
    themed_->window().show();
    OrdersBloc& bloc = static_cast<OrdersPage*>(page_)->bloc();
    bloc.add(SetView{OrderView::kitchen});
    const auto kitchen = [&] { return dynamic_cast<OrdersKitchenView*>(page_->findChild<QWidget*>(QStringLiteral("ordersKitchenView"))); };
    ASSERT_TRUE(waitUntil([&] { return kitchen() && kitchen()->board()->cardCount() == 1; }));
    test_support::spin(std::chrono::milliseconds(50));
    const int before = ordersRequests();
    Q_EMIT manager_->channelResubscribed(QStringLiteral("private-notify.acme.5"));
    Q_EMIT manager_->channelResubscribed(QStringLiteral("presence-tenant.acme"));
    ASSERT_TRUE(waitUntil([&] { return ordersRequests() == before + 1; }));
    ASSERT_TRUE(waitUntil([&] { return bloc.state().all.tabList(QStringLiteral("processing")).isLoaded(); }));
    test_support::spin(std::chrono::milliseconds(50));
    EXPECT_EQ(ordersRequests(), before + 1);
}

}  // namespace
