/*
 * Checks that init connects the orders adapter to the notification dispatcher and that a handler
 * added later for the same feature type runs as well. Two order frames are dispatched, one with a
 * body that cannot be decoded, and the orders stream must publish only the good one.
 */
#include "injection_container/injection_container.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/services/realtime/web_socket_notification_service.h"
#include "features/orders_management/data/services/orders_realtime_service.h"
#include "support/await.h"
#include "support/order_payloads.h"
#include "support/temp_profile.h"

namespace {

using namespace order_payloads;
using Outcome = WebSocketNotificationService::Outcome;

TEST(OrdersRealtimeHandlersTest, TheDispatchReachesTheOrdersAdapterThenLaterHandlers) {
    TempProfile profile;
    ServiceLocator locator;
    test_support::await(injection_container::init(locator));
    auto dispatch = locator.get<WebSocketNotificationService>();
    for (const char* type : {realtime_feature::orderManagement, realtime_feature::suborderManagement, realtime_feature::itemQuantity})
        EXPECT_TRUE(dispatch->hasHandler(QString::fromLatin1(type))) << type;

    std::vector<int> received;
    // A message without an order id would show up as -1 and fail the comparison.
    QObject::connect(locator.get<OrdersRealtimeService>().get(), &OrdersRealtimeService::messageReceived,
                     [&received](const OrderRealtimeMessage& m) { received.push_back(m.orderId.value_or(-1)); });
    int later = 0;
    dispatch->registerHandler(QString::fromLatin1(realtime_feature::orderManagement), [&later](const QJsonObject&) { ++later; });

    QJsonObject undecodable = mainOrder(6, 1, 0);
    undecodable.remove("customer");
    // The outcome says that a handler took the frame, not that its body could be decoded.
    EXPECT_EQ(dispatch->handleNotification(frame(QString::fromLatin1(realtime_feature::orderManagement), undecodable)),
              Outcome::handled);
    EXPECT_EQ(dispatch->handleNotification(frame(QString::fromLatin1(realtime_feature::orderManagement), mainOrder(5, 1, 0))),
              Outcome::handled);
    // The undecodable frame counts too, so the adapter's failure does not stop the handlers after
    // it.
    EXPECT_EQ(later, 2);
    // The adapter publishes on a later event turn, so the test waits.
    ASSERT_TRUE(test_support::waitUntil([&received] { return !received.empty(); }));
    // Order 6 was sent first, so it would stand ahead of 5 had it been published.
    EXPECT_EQ(received, std::vector<int>{5});
}

}  // namespace
