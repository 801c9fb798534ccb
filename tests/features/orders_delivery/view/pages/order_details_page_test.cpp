/*
 * Checks that the order details page keeps showing the right version of its order while the bloc's
 * state changes beneath it. Tests first select an order or sub-order in the bloc, as the list
 * would, then open the route with the same item as argument and look at the view's parts. Changes
 * then arrive as bloc events, a realtime message or a reconnect. The active view, its banners and
 * the action bar are the signs of what the page made of them.
 */
#include <gtest/gtest.h>

#include <QVariantAnimation>

#include "features/orders_delivery/view/pages/delivery_route_stage.h"
#include "features/orders_delivery/view/pages/order_details_page.h"
#include "features/orders_delivery/view/widgets/detail/order_action_banner.h"
#include "features/orders_delivery/view/widgets/detail/order_with_action_details.h"
#include "features/orders_delivery/view/widgets/overlays/order_complete_modal.h"
#include "ui_kit/widgets/buttons/app_action_button.h"

namespace {

using namespace delivery;
using namespace delivery_view;
namespace p = driver_payloads;

// Strips the invisible directional isolates U+2066 to U+2069, which surround references in titles,
// so that the expected strings can be written plainly.
QString plain(QString text) {
    text.remove(QChar(0x2066)).remove(QChar(0x2067)).remove(QChar(0x2068)).remove(QChar(0x2069));
    return text;
}

class OrderDetailsPageTest : public ::testing::Test {
protected:
    // Gives null when the page did not open. Each call replaces the stage, which ends views
    // returned earlier.
    OrderDetailsView* open(std::any extra, const GalleryCase& c = {false, "en"}) {
        stage = std::make_unique<RouteStage>(world, c);
        auto* page = stage->open<OrderDetailsPage>(AppRoute::ordersDeliveryDetails, std::move(extra));
        return page ? page->view() : nullptr;
    }
    // A ChangedOrder holds either an Order or a SubOrder. Waiting for both the selection and its
    // loaded state keeps a test from opening the page halfway through a selection.
    void select(ChangedOrder item) {
        world.bloc->add(DeliverySelectOrder{item});
        world.waitFor([&](const auto& s) { return s.selectedOrder == item && s.orderSelect.asLoaded(); });
        world.settle();
    }
    Order order(const QJsonObject& json) { return orderOf(json, world.clock); }
    SubOrder sub(const QJsonObject& json) { return subOrderOf(json, world.clock); }

    DeliveryWorld world;
    std::unique_ptr<RouteStage> stage;
};

// The page argument carries an order or a sub-order, one of them set and the other empty. An extra
// of another type is treated as having neither.
TEST_F(OrderDetailsPageTest, TitlesFollowTheShownItemAndAnotherExtraIsNoArgument) {
    const Order main = order(p::order(57));
    select(main);
    OrderDetailsView* view = open(OrderDetailsPageArgs{main, std::nullopt});
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plain(view->title()), QStringLiteral("Order #ORD-57"));
    EXPECT_NE(view->activeView(), nullptr);

    const SubOrder part = sub(p::subOrder(21, 500, "processing"));
    select(part);
    view = open(OrderDetailsPageArgs{std::nullopt, part});
    EXPECT_EQ(plain(view->title()), QStringLiteral("Sub-Order #21"));  // the id, not a reference
    ASSERT_NE(view->actionBar(), nullptr);
    EXPECT_EQ(view->actionBar()->reportLink(), nullptr);
    EXPECT_FALSE(view->actionBar()->button()->acceptsPress());  // "Pickup order", still being prepared

    // Arabic titles keep the reference a left-to-right run.
    view = open(OrderDetailsPageArgs{std::nullopt, part}, {false, "ar"});
    EXPECT_EQ(plain(view->title()), QStringLiteral("طلب فرعي #21"));

    DeliveryWorld empty;
    // Lends the fixture a bloc in which nothing was selected, since the stage takes its bloc from
    // world when it is built.
    std::swap(world.bloc, empty.bloc);
    view = open(std::any(42));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(plain(view->title()), QStringLiteral("Sub-Order #"));
    EXPECT_NE(view->findChild<QWidget*>(QStringLiteral("orderDetailsEmpty")), nullptr);
    EXPECT_FALSE(view->showsSpinner());
    EXPECT_EQ(view->actionBar(), nullptr);
    // The page borrows the lent bloc, which is destroyed with the local world at the end of this
    // test. The stage has to go first, before the blocs are swapped back.
    stage.reset();
    std::swap(world.bloc, empty.bloc);
}

TEST_F(OrderDetailsPageTest, CompletingAsksForTheNotificationUntilNotifySucceeds) {
    world.tenant.setActiveOrders(p::activeOrders({p::order(57, "picked up")}));
    world.load();
    const Order main = *world.listedOrder(57);
    select(main);
    OrderDetailsView* view = open(OrderDetailsPageArgs{main, std::nullopt});
    ASSERT_NE(view->activeView(), nullptr);
    ASSERT_EQ(view->activeView()->banners().size(), 1);
    // While the customer has not been notified, pressing the action only shows a message; no modal
    // opens.
    view->actionBar()->press();
    QApplication::processEvents();
    EXPECT_TRUE(stage->texts().contains(QStringLiteral("Please notify the customer before completing the order.")));
    EXPECT_EQ(stage->modalsOpen(), 0);

    auto* link = view->activeView()->banners()[0]->link();
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // The banner link sends the notification. Success sets the notified flag and removes the
    // banner, and the flag alone then lets the action through.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.settle();
    EXPECT_TRUE(view->isNotified());
    EXPECT_TRUE(view->activeView()->banners().isEmpty());
    EXPECT_EQ(lastBodyTo(world, ApiRoutes::driver_order_set_on_the_way()).value("order_id").toInt(), 57);
    view->actionBar()->press();  // the status still reads "picked up"
    // The modal opens through queued work, so the count is polled instead of read directly after
    // the press.
    EXPECT_TRUE(test_support::waitUntil([&] { return stage->modalsOpen() == 1; }));
    EXPECT_FALSE(test_support::childrenOf<CompleteFlow>(&stage->stage.window()).empty());
}

TEST_F(OrderDetailsPageTest, ARealtimeCompletionShowsTheFinishedView) {
    world.tenant.setActiveOrders(p::activeOrders({p::order(57)}));
    world.load();
    const Order main = *world.listedOrder(57);
    select(main);
    OrderDetailsView* view = open(OrderDetailsPageArgs{main, std::nullopt});
    ASSERT_NE(view->activeView(), nullptr);
    QJsonObject done = p::order(57, "complete");
    done["updated_at"] = "2026-01-05T11:00:00Z";
    // The realtime message carries its payload as JSON text inside the data field, so the inner
    // object is serialized first.
    world.realtime.ingestOrder(
        {{"data", QString::fromUtf8(p::text({{"type", "updated"}, {"order", done}, {"old_status", "on the way"}}))}});
    // The finished view takes the place of the active one, and the action bar goes with it, as a
    // completed order has no next step.
    ASSERT_TRUE(test_support::waitUntil([&] { return view->finishedView() != nullptr; }));
    EXPECT_EQ(view->activeView(), nullptr);
    EXPECT_EQ(view->actionBar(), nullptr);
}

TEST_F(OrderDetailsPageTest, AResetUnderThePageSelectsItsArgumentAgain) {
    world.tenant.setActiveOrders(p::activeOrders({p::order(57, "picked up")}));
    world.load();
    const Order main = *world.listedOrder(57);
    select(main);
    OrderDetailsView* view = open(OrderDetailsPageArgs{main, std::nullopt});
    ASSERT_NE(view->activeView(), nullptr);
    // A reconnect resets the state holder and reloads.
    world.connectivity.set(false);
    world.connectivity.set(true);
    // Nothing in the test selects the order again after the reconnect, so a loaded selection here
    // is the page's own doing.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.orderSelect.asLoaded() != nullptr; }));
    world.settle();
    EXPECT_FALSE(view->showsSpinner());
    EXPECT_NE(view->activeView(), nullptr);

    // Opened while nothing is selected: the listed copy of its kind and id, newer than the argument.
    stage.reset();
    world.bloc->add(DeliveryInitialize{true, {OrderTarget::all}});
    world.settle();
    QJsonObject onTheWay = p::order(57, "on the way");
    onTheWay["updated_at"] = "2026-01-05T11:00:00Z";
    world.tenant.setActiveOrders(p::activeOrders({onTheWay}));
    world.load();
    // Guards the setup: with a selection still in place, the rest would not show that the page
    // picks one itself.
    ASSERT_TRUE(world.state().orderSelect.isInitial());
    view = open(OrderDetailsPageArgs{main, std::nullopt});
    ASSERT_TRUE(test_support::waitUntil([&] { return view->activeView() != nullptr; }));
    ASSERT_TRUE(world.state().selectedOrder.has_value());
    // The argument says picked up while the list says on the way, so this status proves that the
    // listed copy was chosen.
    EXPECT_EQ(std::get<Order>(*world.state().selectedOrder).statusKey(), QStringLiteral("on the way"));
    EXPECT_TRUE(view->activeView()->banners().isEmpty());  // on the way: nothing to notify
}

TEST_F(OrderDetailsPageTest, TheOpenViewIsNewOnlyForANewVersion) {
    world.tenant.setActiveOrders(p::activeOrders({p::order(57, "picked up")}));
    world.load();
    select(*world.listedOrder(57));
    OrderDetailsView* view = open(OrderDetailsPageArgs{*world.listedOrder(57), std::nullopt});
    // Kept only to compare addresses: the same pointer means the view was not rebuilt. It must not
    // be dereferenced after the change below, which replaces the view.
    const OrderWithActionDetails* first = view->activeView();
    ASSERT_NE(first, nullptr);
    world.bloc->add(DeliverySendOtp{QStringLiteral("1234")});  // not a field the page reads
    world.bloc->add(DeliveryLoadWallet{});
    world.settle();
    EXPECT_EQ(view->activeView(), first);
    QJsonObject newer = p::order(57, "picked up");
    newer["updated_at"] = "2026-01-05T11:00:00Z";
    world.bloc->add(DeliveryApplyOrderChange{order(newer), OrderChangeType::updated, QStringLiteral("picked up"), true});
    // The null check keeps a moment without any view from passing as the new one.
    ASSERT_TRUE(test_support::waitUntil([&] { return view->activeView() && view->activeView() != first; }));
    // In milliseconds, so the replacement view's loop runs for two seconds.
    EXPECT_EQ(view->activeView()->loop()->duration(), 2000);
}

}  // namespace
