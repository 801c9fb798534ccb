/*
 * Follows delivery events through the bloc without any widgets: what they flash to the driver,
 * which reloads they start and what state they leave behind. A test sets the tenant's answer, adds
 * an event and then waits for a state or a flash, because the work runs asynchronously. Results of
 * an earlier event can remain in the state, so each wait names something that the new event alone
 * brings about. The last tests also feed in a socket message and reset the bloc in the middle of a
 * request.
 */
#include <gtest/gtest.h>

#include "features/orders_delivery/view/state/delivery_world.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// The hold is left unset, so these answers go out at once; a test that needs a slow one sets the
// hold itself.
LoopbackHttpServer::Response reply(int status, const QByteArray& body) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = body;
    return response;
}

class DeliveryFlowsTest : public ::testing::Test {
protected:
    DeliveryWorld world;
};

TEST_F(DeliveryFlowsTest, FlashTextsFollowTheLanguageAndFallBack) {
    world.feedback->arabic = true;
    struct Case {
        QJsonObject message;
        const char* flashed;
    };
    // With Arabic chosen, a missing Arabic text gives way to the English one. A text of blanks
    // counts as missing too, so the third case ends at the built-in word.
    const Case cases[] = {
        {{{"en", "Picked up"}}, "ok: Picked up"},
        {{{"en", "Picked up"}, {"ar", "تم الاستلام"}}, "ok: تم الاستلام"},
        {{{"en", "   "}, {"ar", ""}}, "ok: تم"},
    };
    for (const Case& c : cases) {
        // The wait below ends at the first flash, so one left from the previous case would end it
        // at once.
        world.feedback->flashes.clear();
        world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_order_scan(),
                                     reply(200, p::text({{"message", c.message}, {"status", "success"}})));
        world.bloc->add(DeliveryScanOrder{QStringLiteral("ORD-1")});
        ASSERT_TRUE(test_support::waitUntil([&] { return !world.feedback->flashes.isEmpty(); }));
        EXPECT_EQ(world.feedback->flashes, QStringList{QString::fromUtf8(c.flashed)});
    }
}

TEST_F(DeliveryFlowsTest, AResendNeverFlashes) {
    world.bloc->add(DeliveryResendCustomerOtp{57});
    // Waits for the success before asking again. The second wait then looks for a failure, which
    // the first reply cannot satisfy.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.tenant.answer(ApiRoutes::driver_order_resend_otp(), 500, "{}");
    world.bloc->add(DeliveryResendCustomerOtp{57});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asFailure() != nullptr; }));
    EXPECT_TRUE(world.feedback->flashes.isEmpty());
}

TEST_F(DeliveryFlowsTest, AHandOverFlashesThenReloadsTheWalletThenTheOrders) {
    QStringList reloads;  // which reload started first, by the states they publish
    QObject::connect(world.bloc.get(), &BlocBase::stateChanged, [&] {
        // Each name is noted once, at its first loading state, so the list gives the order in
        // which the reloads began.
        if (world.state().wallet.transactions.isLoading() && !reloads.contains("wallet")) reloads << "wallet";
        if (world.state().activeOrders.isLoading() && !reloads.contains("orders")) reloads << "orders";
    });
    world.bloc->add(DeliveryTransferWallet{QStringLiteral("tok-1")});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.wallet.transferResp.has_value(); }));
    EXPECT_EQ(world.feedback->flashes, QStringList{"ok: Done"});
    ASSERT_TRUE(test_support::waitUntil([&] { return reloads.size() == 2; }));
    EXPECT_EQ(reloads, (QStringList{"wallet", "orders"}));

    // A failed hand-over keeps the last good reply.
    world.tenant.answer(ApiRoutes::driver_wallet_collect(), 422, R"({"message":{"en":"Used token","ar":"رمز مستخدم"}})");
    world.bloc->add(DeliveryTransferWallet{QStringLiteral("tok-2")});
    // The reply to tok-1 is still in the state, so waiting for a reply would return at once; the
    // error is what the second hand-over adds.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.wallet.transferError != nullptr; }));
    EXPECT_TRUE(world.state().wallet.transferResp.has_value());
    EXPECT_FALSE(world.state().wallet.isTransferring);
    EXPECT_EQ(world.feedback->flashes.last(), QStringLiteral("error: Used token"));
}

TEST_F(DeliveryFlowsTest, TabsFiltersAndTheSelectedStatusReset) {
    // Order 2 is picked up and paid by Visa, order 1 is on the way, and the group wraps order 9.
    // The picked up tab leaves one entry; cash on delivery with on the way then leaves order 1.
    world.tenant.setActiveOrders(p::activeOrders({p::order(1, "on the way"), p::order(2, "picked up", "5", "Visa"),
                                                  p::group(500, {p::subOrder(9)})}));
    world.load();
    world.bloc->add(DeliveryFilteredStatus{StatusEntry{{"en", "picked up"}}, false});
    // Events are handled later, not inside add, so the state may be read after settling and not
    // before.
    world.settle();
    EXPECT_EQ(world.state().activeOrders.listOrEmpty().size(), 1);
    OrderFilters cod;
    cod.payments = {OrderPaymentFilter::cod};
    cod.statuses = {QStringLiteral("on the way")};
    world.bloc->add(DeliveryApplyFilters{cod});
    world.settle();
    EXPECT_EQ(world.state().filteredStatus, allStatusEntry());  // a status choice moves the tab to "all"
    ASSERT_EQ(world.state().activeOrders.listOrEmpty().size(), 1);
    EXPECT_EQ(std::get<Order>(world.state().activeOrders.listOrEmpty()[0]).id, 1);  // no groups with a payment choice
    world.bloc->add(DeliveryFilteredStatus{StatusEntry{{"en", "all"}}, false});
    world.settle();
    // Choosing the "all" tab also clears the status choice, so a tab and a status filter do not
    // both narrow the list.
    EXPECT_TRUE(world.state().filters.statuses.isEmpty());
    world.bloc->add(DeliveryInitialize{false, {OrderTarget::all}});
    world.settle();
    EXPECT_TRUE(world.state().activeOrders.asLoaded());  // kept on screen
    EXPECT_TRUE(world.state().ordersWithAction.isEmpty());
}

}  // namespace

namespace {

using namespace delivery;
namespace p = driver_payloads;

TEST(DeliveryChangesTest, AnOrderLeavingTheTabBySocketLeavesTheVisibleList) {
    DeliveryWorld world;
    QJsonObject statuses = p::activeOrders({p::order(57, "ready for pickup")});
    world.tenant.setActiveOrders(statuses);
    world.load();
    world.bloc->add(DeliveryFilteredStatus{StatusEntry{{"en", "ready for pickup"}}, false});
    world.settle();
    ASSERT_EQ(world.state().activeOrders.listOrEmpty().size(), 1);
    QJsonObject picked = p::order(57, "picked up");
    picked["updated_at"] = "2026-01-05T10:00:00Z";
    // The order arrives as JSON text inside the data field and not as a nested object, so it is
    // serialised first.
    world.realtime.ingestOrder(
        {{"data", QString::fromUtf8(p::text({{"type", "updated"}, {"order", picked}, {"old_status", "ready for pickup"}}))}});
    // An empty list alone could also mean that nothing is loaded, so the loaded state is asked for
    // as well.
    EXPECT_TRUE(world.waitFor([](const auto& s) { return s.activeOrders.asLoaded() && s.activeOrders.listOrEmpty().isEmpty(); }));
}

TEST(DeliveryChangesTest, ReInitializeWhileAnOperationRunsThenItsOutcome) {
    DeliveryWorld world;
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response held = reply(200, p::text(p::actionReply()));
    held.hold = hold;
    world.tenant.server().onNext("POST", u'/' + ApiRoutes::driver_order_set_on_the_way(), held);
    world.bloc->add(DeliverySetOnTheWay{57, QStringLiteral("picked up")});
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && hold->holding() == 1; }));
    // The reset turns the action idle while its request is still open, but does not cancel it:
    // after the release the outcome is published all the same.
    world.bloc->add(DeliveryReInitialize{});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.isIdle(); }));
    hold->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    EXPECT_TRUE(world.state().action.asLoaded()->triggerOnDashboard);
}

}  // namespace
