/*
 * Drives the delivery bloc with events, realtime orders and connection changes, and checks the
 * state it publishes, the requests that reach the scripted tenant and the feedback it asks for.
 * Races are made repeatable in two ways: a held answer keeps a request in flight until the test
 * releases it, and time that matters to the bloc moves by advancing the world's clock. A special
 * answer must be scripted before the event that triggers its request. A check that something did
 * not happen comes after settling, since it would otherwise pass simply by running too early.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <map>

#include "core/helpers/describe.h"
#include "core/helpers/service_locator.h"
#include "core/services/realtime/link_restored_source.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/orders_delivery/data/models/to_entity_extension.h"
#include "features/orders_delivery/view/state/orders_delivery_bloc.h"
#include "features/orders_delivery/view/state/delivery_world.h"
#include "support/fake_realtime_session.h"
#include "support/posted_events.h"
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"
#include "support/settle.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// With a hold, the answer waits until the test lets it go.
LoopbackHttpServer::Response answer(int status, const QByteArray& body, std::shared_ptr<test_support::AnswerHold> hold = nullptr) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = body;
    response.hold = std::move(hold);
    return response;
}

// The realtime link of a store device on the loopback Pusher server, on the world's clock; its
// order broadcasts reach the world's realtime service, its returns the state holder.
struct DeliveryLink {
    // The order of these steps matters: the handler is registered and the joins are counted before
    // start(), so no early message or join is missed, and the manager is in the locator before the
    // link-restored source is made from it. The handler keeps a reference to the world, which must
    // outlive this link.
    explicit DeliveryLink(DeliveryWorld& world) {
        realtime_link::answerChannelAuth(auth);
        session.set(FakeRealtimeSession::snapshotOf(DeviceMode::store));
        dispatch.registerHandler(QStringLiteral("order-management"),
                                 [&world](const QJsonObject& message) { world.realtime.ingestOrder(message); });
        manager = std::make_shared<WebSocketManager>(session, dispatch, world.clock, realtime_link::config(pusher, auth));
        locator.registerSingleton<WebSocketManager>(manager);
        joins = realtime_link::countJoins(*manager, context);
        manager->start();
        world.bloc->followLinkRestored(linkRestoredSource(locator));
    }
    void pushOrder(const QJsonObject& order) {
        // The order travels as an object inside the broadcast, with no old status beside it,
        // through the server, the manager and the dispatch service to ingestOrder().
        pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification), QStringLiteral("private-notify.acme.5"),
                         {{"feature_type", "order-management"}, {"type", "order-updated"}, {"order", order}});
    }

    PusherTestServer pusher;
    LoopbackHttpServer auth;
    FakeRealtimeSession session;
    WebSocketNotificationService dispatch;
    // Declared after the servers, the session and the dispatch service it was built with, so this
    // reference is dropped before they are destroyed.
    std::shared_ptr<WebSocketManager> manager;
    ServiceLocator locator;
    // Receiver for connections that should end with the link: Qt cuts them when this object is
    // destroyed.
    QObject context;
    std::shared_ptr<int> joins;
};

QString describeIds(const QList<qint64>& ids) {
    QStringList out;
    for (qint64 id : ids) out << QString::number(id);
    return out.join(u' ');
}

// Counts passes of the event loop: each pass runs what was posted before it began.
struct PassCounter {
    PassCounter() { next(); }
    // A call may still be queued on qApp when the counter goes. It holds its own share of the
    // flag, so it can read false and return without touching the destroyed counter.
    ~PassCounter() { *alive = false; }
    void next() {
        // The call is queued even though it is made on the same thread; a direct call would
        // recurse through next() without end.
        QMetaObject::invokeMethod(qApp, [this, alive = alive] {
            if (!*alive) return;
            ++pass;
            next();
        }, Qt::QueuedConnection);
    }
    int pass = 0;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

class OrdersDeliveryBlocTest : public ::testing::Test {
protected:
    // Changes what the tenant will answer, not what the bloc has already read, so a test that
    // calls it after load() sets up the result of the next load.
    void setOrders(QJsonArray withAction, QJsonArray withoutAction = {}) {
        world.tenant.setActiveOrders(p::activeOrders(std::move(withAction), std::move(withoutAction)));
    }
    // Scripts the answer to the next POST on this route only; the tests that need a special GET
    // answer script the server directly.
    void onNext(const QString& route, LoopbackHttpServer::Response response) {
        world.tenant.server().onNext("POST", u'/' + route, std::move(response));
    }
    // Reads the filtered rows the page shows, not the two source lists. Sub-order ids are negated
    // so that order 57 and sub-order 57 stay distinct, and a group adds its sub-orders but not its
    // own id.
    QList<qint64> visibleIds() const {
        QList<qint64> ids;
        for (const BaseOrder& row : world.state().activeOrders.listOrEmpty()) {
            if (const auto* o = std::get_if<Order>(&row)) ids << o->id;
            else
                for (const SubOrder& s : std::get<SubGroup>(row).subOrders) ids << -s.id;
        }
        return ids;
    }
    DeliveryWorld world;
};

TEST_F(OrdersDeliveryBlocTest, ALoadListsBothListsAsOneWithCountsAndCash) {
    setOrders({p::order(1, "on the way", "0.10"), p::group(500, {p::subOrder(9)})},
              {p::order(2, "complete", "0.20"), p::group(500, {p::subOrder(10, 500, "complete")})});
    world.load();
    ASSERT_TRUE(world.state().activeOrders.asLoaded());
    // Group 500 is in both lists and comes out as one run at its first position. Simply joining
    // the lists would give 1, -9, 2, -10.
    EXPECT_EQ(visibleIds(), (QList<qint64>{1, -9, -10, 2}));
    EXPECT_EQ(world.state().statuses.first(), allStatusEntry());
    // Sub-orders are counted one by one and groups are not: complete is 2 because of order 2 and
    // sub-order 10, and ready for pickup is sub-order 9.
    EXPECT_EQ(world.state().statistics.allOrders,
              (StatusCounts{{"on the way", 1}, {"ready for pickup", 1}, {"complete", 2}}));
    EXPECT_EQ(world.state().walletBalance.inactiveTotal, *Money::parse(u"12.40"));
}

TEST_F(OrdersDeliveryBlocTest, FiveQuickKeysMakeOnePauseAndAClearedSearchNeverComesBack) {
    setOrders({p::order(1), p::order(22), p::order(223)});
    world.load();
    // The queries are added back to back with the clock standing still, so none of them can run
    // before the next one replaces it.
    for (const char* query : {"2", "22", "223", " 22", "22"}) world.bloc->add(DeliverySearchOrder{QString::fromLatin1(query)});
    world.settle();
    // All events are handled by now, yet the list is still loading, because the pause is measured
    // on the world's clock and that has not moved.
    EXPECT_TRUE(world.state().activeOrders.isLoading());
    world.clock.advance(OrdersDeliveryBloc::kSearchPause);
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.activeSearch; }));
    // The last query, 22, decides the result, and it matches within a value: 22 and 223 are found,
    // 1 is not.
    EXPECT_EQ(visibleIds(), (QList<qint64>{22, 223}));

    // A search still waiting when the field is cleared publishes nothing.
    world.bloc->add(DeliverySearchOrder{QStringLiteral("ORD-1")});
    world.settle();
    // A query of blanks only counts as a cleared field.
    world.bloc->add(DeliverySearchOrder{QStringLiteral("  ")});
    world.settle();
    // The full pause is let pass so that the dropped search would have had its chance to run;
    // without this step the checks below would prove nothing.
    world.clock.advance(OrdersDeliveryBloc::kSearchPause);
    world.settle();
    EXPECT_FALSE(world.state().activeSearch);
    EXPECT_EQ(visibleIds(), (QList<qint64>{1, 22, 223}));
}

TEST_F(OrdersDeliveryBlocTest, AScanMergesTheReturnedOrderAndFlashesTheReply) {
    setOrders({p::order(57, "ready for pickup")});
    world.load();
    QJsonObject picked = p::order(57, "picked up");
    // Stamped 10:00, while the listed copy has 09:30, so the reply holds the newer of the two.
    picked["updated_at"] = "2026-01-05T10:00:00Z";
    onNext(ApiRoutes::driver_order_scan(), answer(200, p::text(p::actionReply(QJsonObject{{"order", picked}}))));
    world.bloc->add(DeliveryScanOrder{QStringLiteral("ORD-57")});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    // The action and the list are awaited separately, so the test does not depend on both changing
    // in the same state.
    ASSERT_TRUE(world.waitFor([this](const auto&) { return world.listedOrder(57) && world.listedOrder(57)->statusKey() == "picked up"; }));
    EXPECT_EQ(world.feedback->flashes, QStringList{"ok: Done"});
    EXPECT_EQ(world.feedback->returns, 0);

    // No order in the reply: the list is reloaded.
    const int loads = world.requestsTo(ApiRoutes::driver_active_orders());
    world.bloc->add(DeliveryScanOrder{QStringLiteral("ORD-57")});
    ASSERT_TRUE(world.waitFor([&](const auto&) { return world.requestsTo(ApiRoutes::driver_active_orders()) > loads; }));
}

TEST_F(OrdersDeliveryBlocTest, ACompletionCarriesTheStoredCodeOnceAndReturnsToTheDashboard) {
    setOrders({p::order(57)});
    world.load();
    // Holding the answer keeps the first completion in flight while the second event is handled.
    auto completing = std::make_shared<test_support::AnswerHold>();
    onNext(ApiRoutes::driver_order_complete(), answer(200, p::text(p::actionReply()), completing));
    world.bloc->add(DeliverySendOtp{QStringLiteral("4821")});
    // The same completion twice, as from a double tap. The second must be ignored while the first
    // is loading.
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", ""}, QStringLiteral("on the way")});
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", ""}, QStringLiteral("on the way")});
    // Loading alone only shows that the bloc has started; holding() == 1 shows that the request
    // has reached the server and waits there.
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && completing->holding() == 1; }));
    ASSERT_TRUE(test_support::drainPostedEvents());  // the second completion handled while the first waits
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_order_complete()), 1);
    completing->release();
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.settle();
    // Counted again after the answer, because the second completion might have been put off
    // instead of dropped.
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_order_complete()), 1);
    const auto requests = world.tenant.requests();
    QJsonObject sent;
    for (const auto& r : requests)
        if (r.path == u'/' + ApiRoutes::driver_order_complete()) sent = QJsonDocument::fromJson(r.body).object();
    // The body carries the code that DeliverySendOtp stored in the state earlier; a successful
    // completion then clears it from there.
    EXPECT_EQ(sent["otp"], QJsonValue("4821"));
    EXPECT_EQ(world.feedback->returns, 1);
    EXPECT_FALSE(world.state().customerOtp.has_value());
}

// A refused completion keeps the customer's code: the driver's retry carries it without typing it
// again, and only the completion that succeeds uses it up.
TEST_F(OrdersDeliveryBlocTest, AFailedCompletionKeepsTheCodeForTheRetry) {
    setOrders({p::order(57)});
    world.load();
    // Reads the code from each completion request in the order sent, so the refused try and the
    // retry can be compared in one check.
    auto sentCodes = [this] {
        QList<QJsonValue> codes;
        for (const auto& r : world.tenant.requests())
            if (r.path == u'/' + ApiRoutes::driver_order_complete()) codes << QJsonDocument::fromJson(r.body).object()["otp"];
        return codes;
    };
    // Only the next completion is refused; the retry gets the success scripted further down.
    onNext(ApiRoutes::driver_order_complete(), answer(422, R"({"message":{"en":"Wrong code","ar":"رمز خاطئ"}})"));
    world.bloc->add(DeliverySendOtp{QStringLiteral("4821")});
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", ""}, QStringLiteral("on the way")});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asFailure() != nullptr; }));
    world.settle();
    // The failed action must leave both the code and the page as they were, so nothing returns to
    // the dashboard yet.
    EXPECT_EQ(world.state().customerOtp, std::optional<QString>(QStringLiteral("4821")));
    EXPECT_EQ(world.feedback->returns, 0);

    onNext(ApiRoutes::driver_order_complete(), answer(200, p::text(p::actionReply())));
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", ""}, QStringLiteral("on the way")});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
    world.settle();
    // Two entries, one per try: the code went out with the refused request and again with the
    // retry, though it was entered once.
    EXPECT_EQ(sentCodes(), (QList<QJsonValue>{QJsonValue("4821"), QJsonValue("4821")}));
    EXPECT_EQ(world.feedback->returns, 1);
    EXPECT_FALSE(world.state().customerOtp.has_value());
}

TEST_F(OrdersDeliveryBlocTest, AReconnectMidCompletionLeavesItLoading) {
    setOrders({p::order(57)});
    world.load();
    auto completing = std::make_shared<test_support::AnswerHold>();
    onNext(ApiRoutes::driver_order_complete(), answer(200, p::text(p::actionReply()), completing));
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", "1"}, std::nullopt});
    ASSERT_TRUE(world.waitFor([&](const auto& s) { return s.action.isLoading() && completing->holding() == 1; }));
    const int loads = world.requestsTo(ApiRoutes::driver_active_orders());
    // Going offline and back is what makes the bloc reload its lists.
    world.connectivity.set(false);
    // settle() cannot be used for the wait after this, because it waits for every request and the
    // held completion stays open until it is released.
    world.connectivity.set(true);
    // The reconnect's reload answered and handled while the completion is still on its way.
    ASSERT_TRUE(test_support::settleUntil([&] {
        const TestTransport::Traffic traffic = world.tenant.transport().traffic();
        // One request started but not finished is the held completion, so the reload, which is
        // already counted, must have been answered.
        return world.requestsTo(ApiRoutes::driver_active_orders()) > loads && traffic.started - traffic.finished == 1;
    }));
    // The reload replaces the lists but must not reset the action; otherwise the driver could send
    // the same completion again while the first is open.
    EXPECT_TRUE(world.state().action.isLoading());
    completing->release();
    EXPECT_TRUE(world.waitFor([](const auto& s) { return s.action.asLoaded() != nullptr; }));
}

TEST_F(OrdersDeliveryBlocTest, ATimedOutCompletionTheServerStoredReadsCompleteAndARetrySendsNothing) {
    setOrders({p::order(57)});
    world.load();
    // The gateway's error does not tell whether the completion was stored, so the bloc has to
    // learn it from the lists.
    onNext(ApiRoutes::driver_order_complete(), answer(502, "<html>gateway</html>"));
    // Set after the first load: the tenant now has order 57 as complete, which only a further load
    // can reveal.
    setOrders({}, {p::order(57, "complete")});
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", "1"}, std::nullopt});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.action.asFailure() != nullptr; }));
    // No load is asked for here, so the order can only turn complete through the reload that
    // follows the failure.
    ASSERT_TRUE(world.waitFor([this](const auto&) { return world.listedOrder(57) && world.listedOrder(57)->hasNoAction(); }));
    // The retry is compared with the count so far rather than with 1, so the test does not fix how
    // many requests the first completion made.
    const int sent = world.requestsTo(ApiRoutes::driver_order_complete());
    world.bloc->add(DeliveryCompleteOrder{CompleteOrderParams{57, "cash", "1"}, std::nullopt});
    world.settle();
    // The order already reads complete, so the second event ends without a request.
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_order_complete()), sent);
}

TEST_F(OrdersDeliveryBlocTest, ALaterAnsweredLoadKeepsTheNewerChange) {
    setOrders({p::order(57)});
    world.load();
    // A load sent before the completion lands after it, with the old copy.
    auto oldCopy = std::make_shared<test_support::AnswerHold>();
    // Scripted and held before the load is added, so this load is sent first and answered last.
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_active_orders(),
                                 answer(200, p::text(p::activeOrders({p::order(57)})), oldCopy));
    world.bloc->add(DeliveryListActiveOrders{});
    ASSERT_TRUE(test_support::waitUntil([&] { return oldCopy->holding() == 1; }));
    QJsonObject done = p::order(57, "complete");
    // 11:00 is later than the 09:30 of the copy in the held answer, and this comparison decides
    // which one stays.
    done["updated_at"] = "2026-01-05T11:00:00Z";
    world.bloc->add(DeliveryApplyOrderChange{toEntity(OrderModelMapper::fromMap(done), world.clock),
                                             OrderChangeType::updated, QStringLiteral("on the way"), false});
    ASSERT_TRUE(world.waitFor([&](const auto&) { return world.listedOrder(57) && world.listedOrder(57)->statusKey() == QStringLiteral("complete"); }));
    // The old copy arrives only now, after the change has been applied. If the last answer simply
    // won, the order would go back to its earlier status.
    oldCopy->release();
    world.settle();
    ASSERT_TRUE(world.listedOrder(57).has_value());
    EXPECT_EQ(world.listedOrder(57)->statusKey(), QStringLiteral("complete"));
}

TEST_F(OrdersDeliveryBlocTest, ChangesOfOneKindLeaveTheOtherKindOfTheSameIdAlone) {
    setOrders({p::order(57), p::group(500, {p::subOrder(57)})});
    world.load();
    QJsonObject sub = p::subOrder(57, 500, "picked up");
    // Newer than the listed sub-order 57, older than order 57.
    sub["updated_at"] = "2026-01-05T08:45:00Z";
    world.bloc->add(DeliveryApplyOrderChange{toEntity(SubOrderModelMapper::fromMap(sub), world.clock),
                                             OrderChangeType::updated, std::nullopt, true});
    world.settle();
    // A changed row moves to the front. The group was second and is now first, so the change
    // reached sub-order 57 and not order 57.
    EXPECT_EQ(visibleIds(), (QList<qint64>{-57, 57}));
    EXPECT_TRUE(world.listedOrder(57).has_value());
    // Selects the sub-order, so that the following change to the order with the same id could
    // wrongly replace the selection.
    world.bloc->add(DeliverySelectOrder{toEntity(SubOrderModelMapper::fromMap(p::subOrder(57)), world.clock)});
    world.settle();
    QJsonObject order = p::order(57, "complete");
    order["updated_at"] = "2026-01-05T12:00:00Z";
    world.bloc->add(DeliveryApplyOrderChange{toEntity(OrderModelMapper::fromMap(order), world.clock),
                                             OrderChangeType::updated, std::nullopt, false});
    world.settle();
    ASSERT_TRUE(world.state().selectedOrder.has_value());
    // The selection is matched by kind as well as id: a match on 57 alone would have put the order
    // here.
    EXPECT_TRUE(std::holds_alternative<SubOrder>(*world.state().selectedOrder));
}

TEST_F(OrdersDeliveryBlocTest, ALatePageTwoKeepsTheNewBalance) {
    // A page with a next address is what lets the bloc ask for more; page one must therefore carry
    // it.
    const QString next = DriverTenant::baseUrl() + u'/' + ApiRoutes::driver_wallet() + QStringLiteral("?page=2");
    world.tenant.setWalletPage(p::walletPage({p::transaction(1)}, next, "10"));
    world.bloc->add(DeliveryLoadWallet{});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.wallet.transactions.isLoaded(); }));
    // Page two belongs to the first list and its balance of 10. It is held so that a fresh load
    // can overtake it.
    auto pageTwo = std::make_shared<test_support::AnswerHold>();
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_wallet(),
                                 answer(200, p::text(p::walletPage({p::transaction(2)}, QJsonValue::Null, "10", 2)), pageTwo));
    world.bloc->add(DeliveryLoadMoreWallet{});
    ASSERT_TRUE(test_support::waitUntil([&] { return pageTwo->holding() == 1; }));
    // The fresh first page differs in balance, 0 instead of 10, and in its only transaction, 3
    // instead of 1, so each list can be told apart.
    world.tenant.setWalletPage(p::walletPage({p::transaction(3)}, QJsonValue::Null, "0"));
    world.bloc->add(DeliveryLoadWallet{});
    ASSERT_TRUE(world.waitFor([](const auto& s) {
        return s.wallet.transactions.isLoaded() && s.wallet.transactions.itemsOrEmpty().size() == 1 &&
               s.wallet.transactions.itemsOrEmpty()[0].transactionId == 3;
    }));
    pageTwo->release();
    world.settle();
    // The late page must change neither part: its balance of 10 is not taken over and its
    // transaction 2 is not appended to the new list.
    EXPECT_EQ(world.state().wallet.cash, Money());
    ASSERT_EQ(world.state().wallet.transactions.itemsOrEmpty().size(), 1);
    EXPECT_EQ(world.state().wallet.transactions.itemsOrEmpty()[0].transactionId, 3);
}

TEST_F(OrdersDeliveryBlocTest, TwoEqualFailuresBothReachThePage) {
    const QByteArray refused = R"({"message":{"en":"Not yours","ar":"ليس لك"}})";
    int failures = 0;
    // Counts published states that carry a failure. Two equal failures in a row would be one state
    // if nothing were published between them.
    QObject::connect(world.bloc.get(), &BlocBase::stateChanged, [&] {
        if (world.state().action.asFailure()) ++failures;
    });
    for (int i = 0; i < 2; ++i) {
        onNext(ApiRoutes::driver_order_scan(), answer(400, refused));
        world.bloc->add(DeliveryScanOrder{QStringLiteral("ORD-9")});
        // Settling inside the loop finishes each scan before the next one begins, so the second is
        // not added while the first is in flight.
        world.settle();
    }
    EXPECT_EQ(failures, 2);
    // The feedback reports that it is not Arabic, so the English text of the reply is shown.
    EXPECT_EQ(world.feedback->flashes, (QStringList{"error: Not yours", "error: Not yours"}));
}

TEST_F(OrdersDeliveryBlocTest, ASessionResetEmptiesTheStateAndVoidsLateAnswers) {
    setOrders({p::order(57)});
    world.load();
    world.bloc->add(DeliverySendOtp{QStringLiteral("4821")});
    world.settle();
    // The held load would bring order 58, which was not there before, so anything that slips
    // through after the reset is visible.
    auto late = std::make_shared<test_support::AnswerHold>();
    world.tenant.server().onNext("GET", u'/' + ApiRoutes::driver_active_orders(),
                                 answer(200, p::text(p::activeOrders({p::order(58)})), late));
    world.bloc->add(DeliveryListActiveOrders{});
    ASSERT_TRUE(test_support::waitUntil([&] { return late->holding() == 1; }));
    world.bloc->onSessionReset(false);
    // Compared with a default-built state, so each field that takes part in the comparison must be
    // back at its initial value, not just the lists.
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s == OrdersDeliveryState{}; }));
    late->release();  // the load's answer comes after the reset
    world.settle();
    EXPECT_TRUE(world.state().ordersWithAction.isEmpty());
    EXPECT_FALSE(world.state().customerOtp.has_value());
    // The full comparison is repeated after the late answer, since it could also have changed the
    // statuses, the counts or the loading state.
    EXPECT_EQ(world.state(), OrdersDeliveryState{});
}

TEST_F(OrdersDeliveryBlocTest, ARealtimeOrderIsAppliedInItsBucket) {
    world.load();
    QJsonObject done = p::order(57, "complete");
    done["updated_at"] = "2026-01-06T11:00:00Z";
    // Here the message is given straight to the service, with the inner message as JSON text under
    // data, and it names the old status.
    world.realtime.ingestOrder({{"data", QString::fromUtf8(p::text({{"type", "order-updated"}, {"order", done}, {"old_status", "ready for pickup"}}))}});
    ASSERT_TRUE(world.waitFor([this](const auto&) { return world.listedOrder(57) && world.listedOrder(57)->hasNoAction(); }));
    // "complete" is no status of the last load: it counts as with action.
    EXPECT_FALSE(world.state().ordersWithAction.isEmpty());
}

// The visible rows of a burst of changes change once and hold every change; a change after the
// burst shows as well.
TEST_F(OrdersDeliveryBlocTest, ABurstOfChangesShowsOnceWithEveryChangeAndALaterChangeShowsAgain) {
    setOrders({p::order(1), p::order(2), p::order(3), p::order(4)});
    world.load();
    int visibleChanges = 0;
    QList<BaseOrder> lastVisible = world.state().activeOrders.listOrEmpty();
    QObject::connect(world.bloc.get(), &BlocBase::stateChanged, [&] {
        // Compares the rows with those of the previous state, so states that change something else
        // are not counted.
        const QList<BaseOrder> visible = world.state().activeOrders.listOrEmpty();
        if (visible != lastVisible) ++visibleChanges;
        lastVisible = visible;
    });
    const auto change = [this](int id, const char* at) {
        QJsonObject order = p::order(id, "picked up");
        order["updated_at"] = at;
        return DeliveryApplyOrderChange{toEntity(OrderModelMapper::fromMap(order), world.clock), OrderChangeType::updated,
                                        QStringLiteral("on the way"), true};
    };
    // All three share one time, so the result depends on the order of arrival: 1 2 3 4 becomes 2 1
    // 3 4, then 4 2 1 3, then 3 4 2 1.
    for (int id : {2, 4, 3}) world.bloc->add(change(id, "2026-01-06T11:00:00Z"));
    world.settle();
    EXPECT_EQ(visibleIds(), (QList<qint64>{3, 4, 2, 1}));
    // The rows must go from the first arrangement straight to the last; showing either step
    // between would count more.
    EXPECT_EQ(visibleChanges, 1);
    world.bloc->add(change(1, "2026-01-06T11:30:00Z"));
    world.settle();
    EXPECT_EQ(visibleIds(), (QList<qint64>{1, 3, 4, 2}));
    EXPECT_EQ(visibleChanges, 2);
}

// An order assigned while the link was down is not broadcast again: once the link is back the
// lists and the wallet already read are read again, once.
TEST_F(OrdersDeliveryBlocTest, AfterTheLinkReturnsTheListsAndTheWalletAreReadAgainOnce) {
    setOrders({p::order(57)});
    world.load();
    world.bloc->add(DeliveryLoadWallet{});
    ASSERT_TRUE(world.waitFor([](const auto& s) { return s.wallet.transactions.isLoaded(); }));
    DeliveryLink link(world);
    // The device joins three channels. Waiting for all of them keeps the first connection out of
    // the counts taken next.
    ASSERT_TRUE(test_support::waitUntil([&] { return *link.joins == 3; }));
    const int lists = world.requestsTo(ApiRoutes::driver_active_orders());
    const int wallets = world.requestsTo(ApiRoutes::driver_wallet());

    link.pusher.dropConnections();
    // The reconnect must be scheduled before the clock is advanced; time that passes earlier would
    // not count towards its delay.
    ASSERT_TRUE(test_support::waitUntil([&] { return link.manager->hasPendingReconnect(); }));
    // Changed while the link is down and not pushed, so order 58 can only appear by reading the
    // lists again.
    setOrders({p::order(58), p::order(57)});
    world.tenant.setWalletPage(p::walletPage({p::transaction(4)}, QJsonValue::Null, "25"));
    world.clock.advance(std::chrono::seconds(2));
    ASSERT_TRUE(world.waitFor([&](const auto& s) {
        // Six joins are the three first ones and three more after the return, so each channel had
        // the chance to cause a reload.
        return *link.joins == 6 && world.listedOrder(58) && s.wallet.transactions.isLoaded() &&
               !s.wallet.transactions.itemsOrEmpty().isEmpty() && s.wallet.transactions.itemsOrEmpty()[0].transactionId == 4;
    }));
    EXPECT_EQ(visibleIds(), (QList<qint64>{58, 57}));
    // Lets any surplus reload finish before the counts are compared.
    world.settle();
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_active_orders()), lists + 1);  // once, though three channels came back
    EXPECT_EQ(world.requestsTo(ApiRoutes::driver_wallet()), wallets + 1);
}

// A burst of changes in one socket read is applied over passes of the event loop, each within
// the budget (every applied change costs a millisecond here), in the order sent, the newest copy
// of each order winning and an older copy dropped.
TEST_F(OrdersDeliveryBlocTest, ABurstFromTheSocketIsAppliedOverPassesInOrderNewestWinning) {
    constexpr int kOrders = 40;
    constexpr int kChanges = 1000;
    QJsonArray listed;
    for (int id = 1; id <= kOrders; ++id) listed.append(p::order(id));
    setOrders(listed);
    world.load();
    DeliveryLink link(world);
    ASSERT_TRUE(test_support::waitUntil([&] { return *link.joins == 3; }));

    PassCounter passes;
    std::map<int, int> changesInPass;
    QObject::connect(world.bloc.get(), &BlocBase::stateChanged, &link.context, [&] {
        // Each published state is booked to the current pass and then costs one millisecond on the
        // clock the bloc uses, so its time budget runs down by a known amount.
        ++changesInPass[passes.pass];
        world.clock.advance(std::chrono::milliseconds(1));
    });
    const QDateTime start(QDate(2026, 1, 5), QTime(10, 0), Qt::UTC);
    std::map<int, int> lastChange;  // order id -> index of its newest change
    for (int i = 0; i < kChanges; ++i) {
        // 7 and 40 share no factor, so 40 changes in a row touch each order once: 1, 8, 15 and so
        // on.
        const int id = 1 + (i * 7) % kOrders;
        // Every tenth change is stale. As the ids repeat after 40 changes, these fall on orders
        // 24, 14, 4 and 34 each time, and those four get nothing but stale copies.
        const bool stale = i % 10 == 9;
        QJsonObject order = p::order(id, stale ? QStringLiteral("picked up") : QStringLiteral("on the way"));
        // A stale copy is older than what the list holds.
        order["updated_at"] = stale ? QStringLiteral("2026-01-05T09:00:00Z") : start.addSecs(i).toString(Qt::ISODate);
        if (!stale) lastChange[id] = i;
        link.pushOrder(order);
    }
    // Compares times rather than statuses, because the listed copies and the fresh changes are
    // both on the way.
    const auto newestShown = [&] {
        for (const auto& [id, index] : lastChange) {
            const std::optional<Order> held = world.listedOrder(id);
            if (!held || held->updatedAt != start.addSecs(index)) return false;
        }
        return true;
    };
    // The wait is on the result, not on a number of passes, and has a long limit because a
    // thousand messages go through a real socket.
    ASSERT_TRUE(test_support::waitUntil([&] { return newestShown(); }, std::chrono::seconds(20)));
    QList<qint64> expected;  // the most recently changed first
    std::vector<std::pair<int, int>> byChange;
    for (const auto& [id, index] : lastChange) byChange.emplace_back(index, id);
    // Sorting through reverse iterators puts the highest index first. Change 998 is the last fresh
    // one and belongs to order 27, so 27 leads the list.
    std::sort(byChange.rbegin(), byChange.rend());
    for (const auto& [index, id] : byChange) expected << id;
    // Orders that only had stale copies sent keep their place and their copy.
    for (int id = 1; id <= kOrders; ++id)
        if (!lastChange.contains(id)) {
            // Orders 4, 14, 24 and 34 were never moved, so they follow at the end in their
            // original order.
            expected << id;
            EXPECT_EQ(world.listedOrder(id)->updatedAt, QDateTime(QDate(2026, 1, 5), QTime(9, 30), Qt::UTC)) << id;
        }
    QList<qint64> held;
    for (const auto* list : {&world.state().ordersWithAction, &world.state().ordersWithoutAction})
        for (const BaseOrder& row : *list) held << std::get<Order>(row).id;
    EXPECT_EQ(held, expected) << describeIds(held).toStdString() << " / " << describeIds(expected).toStdString();
    // Only stale copies say picked up, so a single order with that status would show that an old
    // copy was applied.
    for (int id = 1; id <= kOrders; ++id) EXPECT_EQ(world.listedOrder(id)->localizedStatus.key(), QStringLiteral("on the way"));

    int busiest = 0;
    for (const auto& [pass, count] : changesInPass) busiest = std::max(busiest, count);
    // A pass may exceed the budget by two changes at most. If the budget were 8 milliseconds, no
    // pass could publish more than 10 states.
    EXPECT_LE(busiest, OrdersDeliveryBloc::kChangeTurnBudget.count() + 2);
    // The work must also be really spread out. With the same 8 milliseconds, 1000 / 10 / 2 asks
    // for more than 50 passes with changes.
    EXPECT_GT(changesInPass.size(), std::size_t(kChanges / (OrdersDeliveryBloc::kChangeTurnBudget.count() + 2)) / 2);
}

TEST_F(OrdersDeliveryBlocTest, TextFormsLeaveOutCodesTokensAndTheSearch) {
    // The state is built by hand, since only its text form is tested and no request is needed.
    OrdersDeliveryState state;
    state.customerOtp = QStringLiteral("otp-SECRET-1");
    const QStringList texts{state.describe(),
                            describe(OrdersDeliveryEvent(DeliverySendOtp{QStringLiteral("otp-SECRET-1")})),
                            describe(OrdersDeliveryEvent(DeliveryTransferWallet{QStringLiteral("tok-SECRET-2")})),
                            describe(OrdersDeliveryEvent(DeliverySearchOrder{QStringLiteral("Noura")})),
                            describe(OrdersDeliveryEvent(
                                DeliveryCompleteOrder{CompleteOrderParams{57, "cash", "otp-SECRET-1"}, std::nullopt}))};
    // Each text is searched for all the values, not only for the one put into it. The text is
    // printed on failure to show where the value came through.
    for (const QString& text : texts)
        for (const char* secret : {"otp-SECRET-1", "tok-SECRET-2", "Noura"})
            EXPECT_FALSE(text.contains(QLatin1String(secret))) << text.toStdString();
}

TEST(OrderFiltersTest, CountsItsChoices) {
    OrderFilters filters;
    EXPECT_EQ(filters.activeCount(), 0);
    EXPECT_FALSE(filters.isActive());
    filters.kinds = {OrderKind::order};
    // Each chosen value counts, not each group of filters: one kind, two payments and one status
    // make 4, where counting groups would give 3.
    filters.payments = {OrderPaymentFilter::cod, OrderPaymentFilter::prepaid};
    filters.statuses = {QStringLiteral("complete")};
    EXPECT_EQ(filters.activeCount(), 4);
    EXPECT_TRUE(filters.isActive());
}

}  // namespace
