/*
 * Checks that realtime frames given to the program's notification dispatcher reach the orders
 * stream first and the delivery stream after it. The fixture fills a whole registry through init,
 * listens to both streams and notes what arrives in two lists, which the tests then compare. One
 * test hands frames straight to the dispatcher, one calls the static handlers with input they
 * cannot use, and the last sends a frame over a loopback socket so that manager, dispatcher and
 * handlers run together.
 */
#include <QJsonDocument>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "injection_container/injection_container.h"
#include "injection_container/web_socket_delivery_orders_service.h"
#include "support/await.h"
#include "support/driver_payloads.h"
#include "support/fake_realtime_session.h"
#include "support/loopback_http_server.h"
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"
#include "support/temp_profile.h"

namespace {

using test_support::await;
using test_support::waitUntil;
namespace p = driver_payloads;

// The program's registry; the orders and delivery streams both listened to, each arrival noted.
class DeliveryRealtimeHandlersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lookups below resolve rows that init registers, so it has to finish first.
        await(injection_container::init(locator));
        orders = locator.get<OrdersRealtimeService>();
        // `context` is the receiver of both connections. It is declared after the locator and so
        // destroyed before it, which cuts the connections before the services go.
        QObject::connect(orders.get(), &OrdersRealtimeService::messageReceived, &context,
                         [this](const OrderRealtimeMessage&) { arrivals << QStringLiteral("orders"); });
        QObject::connect(locator.get<delivery::DeliveryRealtimeService>().get(),
                         &delivery::DeliveryRealtimeService::messagePublished, &context,
                         [this](const delivery::DeliveryRealtimeMessage& m) {
                             // The orders adapter ran first: its change waits for its next turn.
                             arrivals << (orders->pending() > 0 ? QStringLiteral("delivery after orders")
                                                                 : QStringLiteral("delivery"));
                             kinds << (m.isSubOrder ? QStringLiteral("sub") : QStringLiteral("order"));
                         });
    }

    // The body travels as JSON text inside the frame, not as a nested object, so a handler has to
    // parse `data` a second time.
    static QJsonObject frameOf(const QJsonObject& data) {
        return {{QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
                {QStringLiteral("data"), QString::fromUtf8(p::text(data))}};
    }

    TempProfile profile;
    ServiceLocator locator;
    QObject context;
    std::shared_ptr<OrdersRealtimeService> orders;
    QStringList arrivals;
    QStringList kinds;
};

// No event loop runs between the calls and the checks, so the delivery stream has to publish
// inside handleNotification. The orders signal waits for a later turn, which is why "orders"
// itself is not in the expected list.
TEST_F(DeliveryRealtimeHandlersTest, OrderAndSubOrderFramesReachTheOrdersAdapterThenDelivery) {
    auto dispatch = locator.get<WebSocketNotificationService>();
    QJsonObject order = p::order(57);
    order["order_type"] = "order";
    dispatch->handleNotification(frameOf({{"feature_type", "order-management"}, {"type", "updated"}, {"order", order}}));
    // Unlike the order frame, which nests its payload under "order", a sub-order frame carries its
    // fields at the top level, beside the feature type.
    QJsonObject sub = p::subOrder(9);
    sub["feature_type"] = "suborder-management";
    sub["type"] = "updated";
    dispatch->handleNotification(frameOf(sub));
    EXPECT_EQ(kinds, (QStringList{"order", "sub"}));
    EXPECT_EQ(arrivals, (QStringList{"delivery after orders", "delivery after orders"}));
}

// The handlers are called directly, past the dispatcher, so the frame needs no event name.
TEST_F(DeliveryRealtimeHandlersTest, AnUndecodableBodyReturnsNormally) {
    const QJsonObject bad{{QStringLiteral("data"), QStringLiteral("{not json")}};
    EXPECT_NO_THROW(WebSocketDeliveryOrdersService::handleOrders(locator, bad));
    EXPECT_NO_THROW(WebSocketDeliveryOrdersService::handleSubOrders(locator, bad));
    ServiceLocator empty;  // no delivery service registered: ignored
    EXPECT_NO_THROW(WebSocketDeliveryOrdersService::handleOrders(empty, frameOf({{"order", p::order(1)}})));
    EXPECT_TRUE(kinds.isEmpty());
}

TEST_F(DeliveryRealtimeHandlersTest, AFrameFromTheSocketReachesTheDeliveryStream) {
    PusherTestServer pusher;
    LoopbackHttpServer http;
    FakeRealtimeSession session;
    // A private Pusher channel needs a signed answer before it can be subscribed to, so the auth
    // route is ready before the manager starts.
    realtime_link::answerChannelAuth(http);
    const WebSocketManagerConfig config = realtime_link::config(pusher, http);
    session.set(FakeRealtimeSession::snapshotOf(DeviceMode::unClaimed));
    // Declared last so that it is destroyed first, while the session and servers it works with
    // still exist.
    WebSocketManager manager(session, *locator.get<WebSocketNotificationService>(), Clock::system(), config);
    manager.start();
    ASSERT_TRUE(waitUntil([&] { return manager.socketId().has_value(); }));
    pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification), QStringLiteral("private-notify.acme.5"),
                     {{"feature_type", "order-management"}, {"type", "created"}, {"order", p::order(58)}});
    EXPECT_TRUE(waitUntil([&] { return kinds == QStringList{"order"}; }));
}

}  // namespace
