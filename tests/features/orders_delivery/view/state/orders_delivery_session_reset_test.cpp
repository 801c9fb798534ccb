#include <gtest/gtest.h>

#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/state/delivery_world.h"
#include "support/posted_events.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

QList<qint64> listedIds(const OrdersDeliveryState& state) {
    QList<qint64> ids;
    for (const BaseOrder& row : state.activeOrders.listOrEmpty())
        if (const auto* o = std::get_if<Order>(&row)) ids << o->id;
    return ids;
}

// A new session while the lists show (the delivery page open across a sign-in's mode choice)
// reads them again for it; an ended session leaves them empty and asks nothing.
TEST(OrdersDeliverySessionResetTest, AListShownIsReadAgainForTheNewSessionAndNotAfterItEnds) {
    DeliveryWorld world;
    world.tenant.setActiveOrders(p::activeOrders({p::order(57)}));
    world.bloc->add(DeliveryListActiveOrders{});
    ASSERT_TRUE(world.waitFor([](const OrdersDeliveryState& s) { return listedIds(s) == QList<qint64>{57}; }));

    world.tenant.setActiveOrders(p::activeOrders({p::order(58)}));
    world.bloc->onSessionReset(true);
    EXPECT_TRUE(world.waitFor([](const OrdersDeliveryState& s) { return listedIds(s) == QList<qint64>{58}; }))
        << world.state().activeOrders.isInitial();

    const int asked = world.requestsTo(ApiRoutes::driver_active_orders());
    world.bloc->onSessionReset(false);
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_EQ(world.state(), OrdersDeliveryState{});
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_active_orders()), asked);
}

// Lists never asked for stay unasked: a session change before the page opens sends nothing.
TEST(OrdersDeliverySessionResetTest, AListNeverAskedForIsNotReadOnANewSession) {
    DeliveryWorld world;
    world.bloc->onSessionReset(true);
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_TRUE(world.state().activeOrders.isInitial());
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_active_orders()), 0);
}

}  // namespace
