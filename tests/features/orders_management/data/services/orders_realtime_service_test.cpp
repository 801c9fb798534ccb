/*
 * Follows realtime order messages from the notification dispatch, through the adapters and the
 * service registry, to the signal that carries a decoded change. The service queues what the
 * adapters give it and decodes in later turns of the event loop, so a test has to listen first,
 * send frames and then let events run. The tests cover which payloads become changes, what is
 * dropped, the order of delivery and how much one turn does under a clock moved by hand. One test
 * calls the decoder directly, to compare its two ways of reading the same text.
 */
#include "features/orders_management/data/services/orders_realtime_service.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/helpers/clock.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "core/helpers/service_locator.h"
#include "injection_container/web_socket_location_orders_service.h"
#include "support/await.h"
#include "support/order_payloads.h"

namespace {

using namespace order_payloads;

const QString kOrders = QString::fromLatin1(realtime_feature::orderManagement);
const QString kSubOrders = QString::fromLatin1(realtime_feature::suborderManagement);

// The real dispatch with the orders adapters over a registry holding the service.
class OrdersRealtimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The service is built from clock_, so time moves for it only when a test advances the
        // clock.
        locator_.registerLazySingleton<OrdersRealtimeService>([this] { return std::make_shared<OrdersRealtimeService>(clock_); });
        dispatch_.registerHandler(kOrders, [this](const QJsonObject& m) { WebSocketLocationOrdersService::handleOrders(locator_, m); });
        dispatch_.registerHandler(kSubOrders,
                                  [this](const QJsonObject& m) { WebSocketLocationOrdersService::handleSubOrders(locator_, m); });
    }

    // Connecting is left to each test because a service without listeners decodes nothing. The
    // connection has no context object and so lasts as long as the service.
    void listen() {
        QObject::connect(locator_.get<OrdersRealtimeService>().get(), &OrdersRealtimeService::messageReceived,
                         [this](const OrderRealtimeMessage& m) { received_.push_back(m); });
    }

    // Sends the frames and lets the service's turns run.
    void send(const QList<QJsonObject>& frames) {
        // The dispatch reports a frame as handled even if the service later drops it, since
        // decoding comes afterwards. Text that is not JSON therefore can't be sent through here.
        for (const QJsonObject& frame : frames)
            EXPECT_EQ(dispatch_.handleNotification(frame), WebSocketNotificationService::Outcome::handled);
        test_support::waitUntil([this] { return locator_.get<OrdersRealtimeService>()->pending() == 0; });
        // With an empty queue the wait above has nothing to hold it, so this pass gives work
        // already posted a chance to run before the caller looks at received_.
        QCoreApplication::processEvents();
    }

    // Members are destroyed in reverse order, so the clock outlives the registry whose factory
    // uses it.
    ManualClock clock_;
    ServiceLocator locator_;
    WebSocketNotificationService dispatch_;
    std::vector<OrderRealtimeMessage> received_;
};

// The object is taken by value, so the caller's copy stays as it was. A key that is already there
// gets the new value.
QJsonObject with(QJsonObject json, std::initializer_list<std::pair<QString, QJsonValue>> entries) {
    for (const auto& [key, value] : entries) json.insert(key, value);
    return json;
}

TEST_F(OrdersRealtimeTest, NothingIsDecodedWhileNobodyListens) {
    send({frame(kOrders, with(mainOrder(5, 1, 0), {{"type", "order-updated"}}))});
    EXPECT_EQ(locator_.get<OrdersRealtimeService>()->pending(), 0);
    EXPECT_TRUE(received_.empty());
}

TEST_F(OrdersRealtimeTest, EachPayloadBecomesItsChangeOrIsDropped) {
    listen();
    struct Case {
        const char* name;
        QJsonObject frame;
        // When false, the case checks only that nothing arrives, and the expectations after it are
        // left empty.
        bool emitted;
        // A main order arriving on the sub-order channel has its type rewritten:
        // "suborder-status-suborder" becomes "order-status-suborder", with the later word kept. A
        // payload without a type is still emitted, with an empty text here.
        QString type;
        // Normally the old_status sent in the payload. The main order on the sub-order channel
        // sends none, and there "processing", given to the order itself, is expected.
        QString oldStatus;
        // For a removal, the kind decides which id counts. With order_id 4 and sub_order_id 9,
        // "suborder-deleted" on the sub-order channel gives 9 and "order-deleted" on the orders
        // channel gives 4. A lone sub_order_id of 9.0 gives 9 even on the orders channel.
        std::optional<int> orderId;
        std::optional<OrderType> orderType;  // none: a removal
        // Counts become whole numbers: "7" gives 7 and 3.9 gives 3. When a sub-order message
        // carries both objects, sub_order_statuses is used, so processing 2 is expected and not
        // pending 40. An empty object or a list gives no counts, but the message itself still goes
        // out.
        std::optional<OrderStatusCounts> counts;
    };
    // A frame normally carries its record as JSON text under "data"; here the same record is put
    // there as an object.
    QJsonObject objectData = frame(kOrders, mainOrder(5, 1, 0));
    objectData.insert("data", mainOrder(5, 1, 0));
    const QJsonObject missingKey = [] {
        QJsonObject o = mainOrder(6, 1, 0);
        o.remove("customer");
        return o;
    }();
    const Case cases[] = {
        {"main order", frame(kOrders, with(mainOrder(5, 1, 0), {{"type", "order-updated"}, {"old_status", "placed"},
                                                                {"order_statuses", QJsonObject{{"pending", "7"}, {"ready", 3.9}}}})),
         true, "order-updated", "placed", 5, OrderType::order, OrderStatusCounts{{"pending", 7}, {"ready", 3}}},
        {"sub-order removal carrying its parent", frame(kSubOrders, QJsonObject{{"type", "suborder-deleted"}, {"order_id", 4}, {"sub_order_id", 9}}),
         true, "suborder-deleted", "", 9, std::nullopt, std::nullopt},
        {"order removal", frame(kOrders, QJsonObject{{"type", "order-deleted"}, {"order_id", 4}, {"sub_order_id", 9}}), true,
         "order-deleted", "", 4, std::nullopt, std::nullopt},
        {"removal by sub-order id alone", frame(kOrders, QJsonObject{{"type", "deleted"}, {"sub_order_id", 9.0}}), true, "deleted", "",
         9, std::nullopt, std::nullopt},
        {"sub-order under its key, both count objects",
         frame(kSubOrders, QJsonObject{{"type", "suborder-updated"}, {"sub_order", subOrder(9, 1)},
                                       {"order_statuses", QJsonObject{{"pending", 40}}},
                                       {"sub_order_statuses", QJsonObject{{"processing", 2}}}}),
         true, "suborder-updated", "", 9, OrderType::subOrder, OrderStatusCounts{{"processing", 2}}},
        {"main order on the sub-order channel",
         frame(kSubOrders, with(mainOrder(5, 1, 0, "processing"), {{"type", "suborder-status-suborder"}})), true,
         "order-status-suborder", "processing", 5, OrderType::order, std::nullopt},
        {"empty counts", frame(kOrders, with(mainOrder(5, 1, 0), {{"order_statuses", QJsonObject{}}})), true, "", "", 5,
         OrderType::order, std::nullopt},
        {"counts as a list", frame(kOrders, with(mainOrder(5, 1, 0), {{"order_statuses", QJsonArray{1}}})), true, "", "", 5,
         OrderType::order, std::nullopt},
        {"data sent as an object", objectData, false, {}, {}, {}, {}, {}},
        {"record missing a required key", frame(kOrders, missingKey), false, {}, {}, {}, {}, {}},
        {"sub_order that is no object", frame(kSubOrders, QJsonObject{{"type", "x"}, {"sub_order", "9"}}), false, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one service and one list, so what an earlier case received must not be
        // counted again.
        received_.clear();
        if (std::string(c.name) == "data sent as an object") {
            // The dispatch itself refuses a payload that is not JSON text; the service does too.
            EXPECT_FALSE(OrdersRealtimeService::decode(c.frame, false).has_value());
            continue;
        }
        send({c.frame});
        // This has to stop the test on a wrong size, because front() on an empty vector is
        // undefined.
        ASSERT_EQ(received_.size(), c.emitted ? 1u : 0u) << c.name;
        if (!c.emitted) continue;
        const OrderRealtimeMessage& m = received_.front();
        EXPECT_EQ(m.type, c.type) << c.name;
        EXPECT_EQ(m.oldStatus, c.oldStatus) << c.name;
        EXPECT_EQ(m.orderId, c.orderId) << c.name;
        EXPECT_EQ(m.statusCounts, c.counts) << c.name;
        if (c.orderType) {
            ASSERT_TRUE(m.order) << c.name;
            EXPECT_EQ(m.order->type, *c.orderType) << c.name;
            // A pushed record counts as full, for main orders and sub-orders alike.
            EXPECT_TRUE(m.order->isFull) << c.name;
        } else {
            EXPECT_FALSE(m.order) << c.name;
        }
    }
}

// The payload text is read in place when it is plain JSON, else as Qt's document; a leading
// byte-order mark, which Qt skips, sends the same text the second way.
TEST(OrdersRealtimeDecodeTest, APayloadReadInPlaceGivesTheChangeOfItsDocument) {
    // Flattens a change into one text, so that two readings can be compared at once and a
    // difference is readable in the failure output. Counts, customer, item lines and the update
    // time are added to the change's own description, and a dropped payload gets a word of its
    // own.
    auto describe = [](const std::optional<OrderRealtimeMessage>& change) {
        if (!change) return std::string("dropped");
        QString counts;
        if (change->statusCounts)
            for (auto it = change->statusCounts->begin(); it != change->statusCounts->end(); ++it)
                counts += QStringLiteral("%1=%2 ").arg(it.key()).arg(it.value());
        QString items;
        if (change->order && change->order->mainDetails()) items = change->order->mainDetails()->customer.fullName + u' ';
        if (change->order)
            for (const OrderItemEntity& line : change->order->items)
                items += QStringLiteral("%1:%2:%3 ").arg(line.id).arg(line.name.ar, line.total.value_or("-"));
        return (change->describe() + QStringLiteral(" counts ") + counts + QStringLiteral(" items ") + items +
                (change->order ? change->order->updatedAt.toString(Qt::ISODateWithMs) : QString()))
            .toStdString();
    };
    // Edits the JSON text inside "data", which allows payloads that a QJsonObject can't hold, such
    // as a repeated key or an escape within a key. The check matters because an edit that finds
    // nothing would leave the payload unchanged and the case would pass without testing anything.
    // The searched texts have no space after the colon, so they fit only compact JSON.
    auto withText = [](QJsonObject message, const QString& from, const QString& to) {
        EXPECT_TRUE(message.value("data").toString().contains(from)) << from.toStdString();
        message.insert("data", replaced(message.value("data").toString(), from, to));
        return message;
    };
    const QJsonObject main = frame(kOrders, with(mainOrder(5, 2, 1), {{"type", "order-updated"}, {"old_status", "placed"},
                                                                       {"order_statuses", QJsonObject{{"pending", "7"}}}}));
    struct Case {
        const char* name;
        QJsonObject frame;
        bool subOrderChannel = false;
    };
    // The first cases vary the shape of the record and the channel; the later ones alter the text
    // of the main order. Some are bound to be dropped, such as the doubled comma, and then both
    // ways must drop them.
    const Case cases[] = {
        {"a main order", main},
        {"a main order on the sub-order channel", main, true},
        {"a sub-order under its key",
         frame(kSubOrders, QJsonObject{{"type", "suborder-updated"}, {"sub_order", subOrder(9, 2)},
                                       {"order_statuses", QJsonObject{{"pending", 40}}},
                                       {"sub_order_statuses", QJsonObject{{"processing", 2}}}}),
         true},
        {"a bare sub-order", frame(kSubOrders, with(subOrder(9, 1), {{"type", "suborder-updated"}})), true},
        {"a sub-order holding its parent", frame(kSubOrders, with(subOrder(9, 1), {{"order", mainOrder(5, 1, 0)}})), true},
        {"a removal", frame(kSubOrders, QJsonObject{{"type", "suborder-deleted"}, {"order_id", 4}, {"sub_order_id", "9"}}), true},
        {"a null sub_order", frame(kSubOrders, QJsonObject{{"type", "x"}, {"sub_order", QJsonValue()}}), true},
        {"a sub_order that is no object", frame(kSubOrders, QJsonObject{{"type", "x"}, {"sub_order", "9"}}), true},
        {"a type given as a number", frame(kOrders, with(mainOrder(5, 1, 0), {{"type", 7}})), false},
        {"escaped texts", withText(main, "Noura Al-Harbi", R"(Noura \"N\" \u00e9 \ud83d\ude00)")},
        {"a key twice", withText(main, R"("status":"pending")", R"("status":"closed","status":"pending")")},
        {"a bad item", withText(main, R"("quantity":2)", R"("quantity":"two")")},
        {"a key with an escape", withText(main, R"("type":)", R"("\u0074ype":)")},
        {"text that is no JSON", withText(main, R"("order_id":5)", R"("order_id":5,,)")},
    };
    for (const Case& c : cases) {
        QJsonObject declined = c.frame;
        declined.insert("data", QChar(0xFEFF) + c.frame.value("data").toString());
        // Only agreement is tested here, and two dropped payloads agree too. The check after the
        // loop therefore pins one decoded value.
        EXPECT_EQ(describe(OrdersRealtimeService::decode(c.frame, c.subOrderChannel)),
                  describe(OrdersRealtimeService::decode(declined, c.subOrderChannel)))
            << c.name;
    }
    const auto escaped = OrdersRealtimeService::decode(withText(main, "Noura Al-Harbi", R"(N\"\u00e9\ud83d\ude00)"), false);
    ASSERT_TRUE(escaped && escaped->order && escaped->order->mainDetails());
    EXPECT_EQ(escaped->order->mainDetails()->customer.fullName, QString::fromUtf8("N\"\xC3\xA9\xF0\x9F\x98\x80"));
}

TEST_F(OrdersRealtimeTest, AnUnreadableMessageIsDroppedAndTheNextIsRead) {
    listen();
    QJsonObject broken = frame(kOrders, QJsonObject{});
    // The text breaks off after a key, so the dispatch itself reports it as malformed. It goes
    // straight to the dispatch because send() expects every frame to be handled.
    broken.insert("data", "{\"feature_type\":\"order-management\",\"order_id\":");
    EXPECT_EQ(dispatch_.handleNotification(broken), WebSocketNotificationService::Outcome::malformed);
    // This one is valid JSON and passes the dispatch; it is dropped only when the service finds no
    // items.
    QJsonObject missing = mainOrder(6, 1, 0);
    missing.remove("items");
    send({frame(kOrders, missing), frame(kOrders, mainOrder(7, 1, 0)), frame(kSubOrders, subOrder(8, 1))});
    ASSERT_EQ(received_.size(), 2u);
    // Of the three frames sent, the two readable ones arrive in the order sent, although they came
    // in on different channels.
    EXPECT_EQ(received_[0].orderId, 7);
    EXPECT_EQ(received_[1].orderId, 8);
}

TEST_F(OrdersRealtimeTest, IngestOnlyQueuesAndLaterTurnsDeliverInOrder) {
    listen();
    auto service = locator_.get<OrdersRealtimeService>();
    // No events are processed in this loop, so all five messages must still be queued after it.
    for (int id = 1; id <= 5; ++id) dispatch_.handleNotification(frame(kOrders, mainOrder(id, 1, 0)));
    EXPECT_EQ(service->pending(), 5);
    EXPECT_TRUE(received_.empty());
    // Without frames, this only waits for the queue to empty and lets the turns run.
    send({});
    ASSERT_EQ(received_.size(), 5u);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(received_[static_cast<std::size_t>(i)].orderId, i + 1);
}

TEST_F(OrdersRealtimeTest, ATurnEndsWhileItsClockReadsUnderItsBudget) {
    // Each delivery costs a millisecond; the clock counts whole ones, so a turn that reads its
    // whole budget may have run past it.
    auto service = locator_.get<OrdersRealtimeService>();
    // Connected here rather than through listen(), because each delivery also has to move the
    // clock.
    QObject::connect(service.get(), &OrdersRealtimeService::messageReceived,
                     [this](const OrderRealtimeMessage& m) {
                         received_.push_back(m);
                         clock_.advance(std::chrono::milliseconds(1));
                     });
    for (int id = 1; id <= 20; ++id) dispatch_.handleNotification(frame(kOrders, mainOrder(id, 1, 0)));
    std::vector<std::size_t> perTurn;
    // The limit of ten turns ends the loop even if the queue never empties.
    for (int turn = 0; turn < 10 && service->pending() > 0; ++turn) {
        const std::size_t before = received_.size();
        // The counts below hold only if one pass runs one turn, so the service has to leave the
        // rest of the queue to a later pass.
        QCoreApplication::processEvents();
        perTurn.push_back(received_.size() - before);
    }
    // Seven deliveries move the clock by 7 ms, and there the turn stops. The 20 messages thus
    // split into 7, 7 and the remaining 6.
    EXPECT_EQ(perTurn, (std::vector<std::size_t>{7, 7, 6}));
    ASSERT_EQ(received_.size(), 20u);
    EXPECT_EQ(received_.back().orderId, 20);
}

TEST_F(OrdersRealtimeTest, WithoutARegisteredServiceTheAdaptersDoNothing) {
    ServiceLocator empty;
    WebSocketNotificationService dispatch;
    bool laterRan = false;
    dispatch.registerHandler(kOrders, [&empty](const QJsonObject& m) { WebSocketLocationOrdersService::handleOrders(empty, m); });
    // A second handler for the same feature shows that an adapter finding no service neither
    // throws nor keeps later handlers from running.
    dispatch.registerHandler(kOrders, [&laterRan](const QJsonObject&) { laterRan = true; });
    EXPECT_EQ(dispatch.handleNotification(frame(kOrders, mainOrder(5, 1, 0))), WebSocketNotificationService::Outcome::handled);
    EXPECT_TRUE(laterRan);
}

}  // namespace
