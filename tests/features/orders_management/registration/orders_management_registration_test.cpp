/*
 * Checks that the page made by the orders registration reads its list exactly once more when a
 * lost realtime link comes back. The test fills the service registry with the clock, the REST
 * client and a WebSocketManager bound to the loopback servers, and only then registers the feature
 * and asks for its page builder. It loads one order, drops the sockets, changes the server's
 * answer and moves the clock on, then compares the shown ids and the number of list requests. The
 * same steps run for the cards, table and kitchen views.
 */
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
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"
#include "support/settle.h"
#include "support/themed_window.h"

namespace {

using test_support::waitUntil;

// The orders page the registration builds, over the registry's realtime manager.
class OrdersRegistrationTest : public RestFixture {
protected:
    // The page leaves the scope before it is deleted, and it goes while the manager and the
    // registry still exist. Resetting manager_ drops just this fixture's share; the registry's
    // share goes with sl.reset().
    void TearDown() override {
        if (themed_) themed_->scope().setChild(nullptr);
        delete page_;
        themed_.reset();
        manager_.reset();
        sl.reset();
        RestFixture::TearDown();
    }
    // Counts by path alone and over the whole test, so callers compare against an earlier count.
    int ordersRequests() const {
        int n = 0;
        for (const auto& r : server_.requests())
            if (r.path == u'/' + ApiRoutes::location_orders()) ++n;
        return n;
    }

    // The manager is built over dispatch_ and session_, so both are declared before it and
    // destroyed after it.
    WebSocketNotificationService dispatch_;
    FakeRealtimeSession session_;
    std::shared_ptr<WebSocketManager> manager_;
    std::unique_ptr<ThemedWindow> themed_;
    QWidget* page_ = nullptr;
};

// Each view of the page, over the registry's realtime manager on the loopback Pusher server:
// after the link is lost and joined again, what the view shows is read once more and an order
// that arrived meanwhile shows.
class OrdersLinkReturnTest : public OrdersRegistrationTest, public ::testing::WithParamInterface<OrderView> {
protected:
    static QByteArray pageOf(const QJsonArray& orders) {
        QJsonObject body = order_payloads::flatPage(orders, {});
        // Replaces the page's pagination: the total equals the orders given and both next cursors
        // are null, so no further page adds to the request count.
        body.insert(QStringLiteral("pagination"),
                    QJsonObject{{QStringLiteral("orders_cursor"), QJsonObject{{QStringLiteral("total"), orders.size()}, {QStringLiteral("next"), QJsonValue()}}},
                                {QStringLiteral("sub_orders_cursor"), QJsonObject{{QStringLiteral("total"), 0}, {QStringLiteral("next"), QJsonValue()}}}});
        return QJsonDocument(body).toJson();
    }
    static QList<int> idsOf(const OrderList& list) {
        QList<int> ids;
        for (const OrderPtr& order : list.itemsOrEmpty()) ids << order->id;
        return ids;
    }
    // The list the view shows.
    static OrderList shownList(const OrdersBloc& bloc, OrderView view) {
        // The kitchen has its own tab list under `all`; the other two views show the current
        // scope's list.
        return view == OrderView::kitchen ? bloc.state().all.tabList(kKitchenTab) : bloc.state().scope().currentList();
    }

    PusherTestServer pusher_;
};

TEST_P(OrdersLinkReturnTest, TheShownViewReadsItsListOnceWhenTheLinkReturns) {
    const OrderView view = GetParam();
    sl.reset();
    // The empty deleter keeps the registry from deleting clock_, which is a fixture member.
    sl.registerSingleton<Clock>(std::shared_ptr<Clock>(&clock_, [](Clock*) {}));
    sl.registerSingleton<RestClientHttp>(client_);
    // Set before start(), so the first channel joins find their authorisation answered.
    realtime_link::answerChannelAuth(server_);
    session_.set(FakeRealtimeSession::snapshotOf(DeviceMode::store));
    manager_ = std::make_shared<WebSocketManager>(session_, dispatch_, clock_, realtime_link::config(pusher_, server_));
    sl.registerSingleton<WebSocketManager>(manager_);
    QObject context;
    // Counting begins before start(), so no join is missed.
    const std::shared_ptr<int> joins = realtime_link::countJoins(*manager_, context);
    manager_->start();
    registerOrdersManagement(sl);
    const QString processing = QStringLiteral("processing");
    server_.on("GET", u'/' + ApiRoutes::location_orders(), reply(200, pageOf({order_payloads::mainOrder(1, 2, 0, processing)})));
    themed_ = std::make_unique<ThemedWindow>(GalleryCase{false, "en"});
    ASSERT_TRUE(themed_->ready());
    page_ = ordersPageBuilder(sl)(std::nullopt, std::nullopt, {});
    ASSERT_NE(page_, nullptr);
    themed_->scope().setChild(page_);
    themed_->window().resize(1400, 900);
    themed_->window().show();
    OrdersBloc& bloc = static_cast<OrdersPage*>(page_)->bloc();
    bloc.add(SetView{view});
    ASSERT_TRUE(waitUntil([&] { return idsOf(shownList(bloc, view)) == QList<int>{1}; }));
    // The counter is never reset: three joins now, six after the link returns.
    ASSERT_TRUE(waitUntil([&] { return *joins == 3; }));
    // Late first reads must end before the baseline is taken, or they would pass for reads caused
    // by the reconnect.
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    const int before = ordersRequests();

    // An order arrives while the link is down: its broadcast is lost.
    pusher_.dropConnections();
    // Moving the clock before the retry is scheduled would not trigger it.
    ASSERT_TRUE(waitUntil([&] { return manager_->hasPendingReconnect(); }));
    // No broadcast tells of order 2, so it can show only through a new read.
    server_.on("GET", u'/' + ApiRoutes::location_orders(),
               reply(200, pageOf({order_payloads::mainOrder(2, 2, 0, processing), order_payloads::mainOrder(1, 2, 0, processing)})));
    clock_.advance(std::chrono::seconds(2));
    ASSERT_TRUE(waitUntil([&] { return *joins == 6 && idsOf(shownList(bloc, view)) == (QList<int>{2, 1}); }));
    // Gives a surplus second read the time to arrive and be counted.
    ASSERT_TRUE(test_support::settleTraffic(*transport_));
    EXPECT_EQ(ordersRequests(), before + 1);  // once, though three channels were joined again
}

INSTANTIATE_TEST_SUITE_P(EveryView, OrdersLinkReturnTest,
                         ::testing::Values(OrderView::cards, OrderView::table, OrderView::kitchen),
                         [](const ::testing::TestParamInfo<OrderView>& info) {
                             // GoogleTest takes only letters, digits and underscores here, so the
                             // described view names must keep to them.
                             return describeOrderView(info.param).toStdString();
                         });

}  // namespace
