/*
 * Feeds broadcast frames to DeliveryRealtimeService and looks at what it publishes. frame wraps a
 * payload the way a broadcast does, ingestOrder or ingestSubOrder decodes it, and the result is
 * one messagePublished signal or none. The signal arrives during the ingest call, as sender and
 * receiver share a thread, so published can be read straight afterwards. Tests that expect
 * messages call listen() first, because a frame without a listener is not kept.
 */
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "core/helpers/clock.h"
#include "core/services/logging/dev_log.h"
#include "features/orders_delivery/data/services/delivery_realtime_service.h"
#include "support/driver_payloads.h"
#include "support/stderr_capture.h"

namespace {

using namespace delivery;
namespace p = driver_payloads;

// The data can be JSON written as text inside the frame, or a nested object; asText picks which
// one.
QJsonObject frame(const QJsonObject& data, bool asText = true) {
    return QJsonObject{{"event", "Illuminate\\Notifications\\Events\\BroadcastNotificationCreated"},
                       {"data", asText ? QJsonValue(QString::fromUtf8(p::text(data))) : QJsonValue(data)}};
}

class DeliveryRealtimeServiceTest : public ::testing::Test {
protected:
    // The lambda uses this fixture, so it is tied to context, which is destroyed before service
    // and takes the connection with it.
    void listen() {
        QObject::connect(&service, &DeliveryRealtimeService::messagePublished, &context,
                         [this](const DeliveryRealtimeMessage& m) { published.push_back(m); });
    }

    ManualClock clock;
    // Declared after clock because members are initialised in order of declaration and this one is
    // built from it.
    DeliveryRealtimeService service{clock};
    QObject context;
    std::vector<DeliveryRealtimeMessage> published;
};

// Both forms of data must give the same message. The payload has no old_status and no action flag,
// which read as an empty text and as true.
TEST_F(DeliveryRealtimeServiceTest, AnOrderChangeIsPublishedWhetherDataIsTextOrAnObject) {
    listen();
    const QJsonObject data{{"feature_type", "order-management"}, {"type", "updated"}, {"order", p::order(57)}};
    service.ingestOrder(frame(data));
    service.ingestOrder(frame(data, false));
    ASSERT_EQ(published.size(), 2u);
    for (const DeliveryRealtimeMessage& m : published) {
        EXPECT_EQ(std::get<Order>(m.order).id, 57);
        EXPECT_EQ(m.type, QStringLiteral("updated"));
        EXPECT_EQ(m.oldStatus, QString());
        EXPECT_FALSE(m.isSubOrder);
        EXPECT_TRUE(m.orderWithAction);
    }
    QJsonObject numbers = data;
    // Numbers in these two text fields are turned into text and do not fail the message: 3 gives
    // "3" and 4.5 gives "4.5".
    numbers["type"] = 3;
    numbers["old_status"] = 4.5;
    service.ingestOrder(frame(numbers));
    ASSERT_EQ(published.size(), 3u);
    EXPECT_EQ(published[2].type, QStringLiteral("3"));
    EXPECT_EQ(published[2].oldStatus, QStringLiteral("4.5"));
}

// A sub-order can sit under sub_order or be the data object itself. The flag defaults to true when
// missing or null, but a flag that is not a boolean drops the whole message, as does a sub-order
// that cannot be decoded.
TEST_F(DeliveryRealtimeServiceTest, SubOrderMessagesAndTheirActionFlag) {
    listen();
    struct Case {
        const char* name;
        QJsonObject data;
        std::optional<bool> published;  // the flag published; none: nothing
    };
    QJsonObject own = p::subOrder(9);
    // type and old_status stand beside the sub-order's own keys here, so the decode must put up
    // with them.
    own["type"] = "created";
    own["old_status"] = "processing";
    auto withFlag = [](QJsonValue flag) {
        QJsonObject data{{"type", "updated"}, {"sub_order", p::subOrder(9)}};
        // Undefined leaves the key out, which is a different input from a null flag.
        if (!flag.isUndefined()) data["order-with-action"] = flag;
        return data;
    };
    const Case cases[] = {
        {"the object is the sub-order", own, true},
        {"false", withFlag(false), false},
        {"missing", withFlag(QJsonValue::Undefined), true},
        {"null", withFlag(QJsonValue::Null), true},
        {"a text", withFlag("yes"), std::nullopt},
        {"sub_order a list", QJsonObject{{"sub_order", QJsonArray{}}}, std::nullopt},
        {"no items", QJsonObject{{"sub_order", [] { auto s = p::subOrder(9); s.remove("items"); return s; }()}}, std::nullopt},
    };
    for (const Case& c : cases) {
        published.clear();
        service.ingestSubOrder(frame(c.data));
        // Stops the test on a wrong count, since published[0] is read below.
        ASSERT_EQ(published.size(), c.published ? 1u : 0u) << c.name;
        if (!c.published) continue;
        EXPECT_TRUE(published[0].isSubOrder) << c.name;
        EXPECT_EQ(std::get<SubOrder>(published[0].order).id, 9) << c.name;
        EXPECT_EQ(published[0].orderWithAction, *c.published) << c.name;
    }
}

// Each frame goes to both entry points and must be dropped quietly, with no exception. The frames
// fail at different depths: no order, an order that is a list, an order lacking a required part,
// text that is not JSON, JSON that is not an object, and no data.
TEST_F(DeliveryRealtimeServiceTest, MessagesThatCannotBeReadPublishNothing) {
    listen();
    QJsonObject broken = p::order(57);
    broken.remove("shipping");
    const QJsonObject frames[] = {
        frame(QJsonObject{{"type", "updated"}}),
        frame(QJsonObject{{"type", "updated"}, {"order", QJsonArray{p::order(57)}}}),
        frame(QJsonObject{{"order", broken}}),
        QJsonObject{{"data", "{not json"}},
        QJsonObject{{"data", "[1,2]"}},
        QJsonObject{},
    };
    for (const QJsonObject& f : frames) {
        service.ingestOrder(f);
        service.ingestSubOrder(f);
    }
    EXPECT_TRUE(published.empty());
}

// The first order arrives before anyone listens and is lost: after listen() nothing is replayed,
// and only order 58 comes through.
TEST_F(DeliveryRealtimeServiceTest, NothingIsKeptForALaterListener) {
    service.ingestOrder(frame(QJsonObject{{"order", p::order(57)}}));
    listen();
    EXPECT_TRUE(published.empty());
    service.ingestOrder(frame(QJsonObject{{"order", p::order(58)}}));
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(std::get<Order>(published[0].order).id, 58);
}

TEST_F(DeliveryRealtimeServiceTest, TracesCarryKeysAndIdsButNoCustomerDetails) {
    listen();
    // The switch is global to the process, so it is turned off again below to keep other tests
    // free of traces.
    DevLog::enabled = true;
    StderrCapture capture;
    service.ingestOrder(frame(QJsonObject{{"type", "updated"}, {"order", p::order(57)}}));
    QJsonObject broken = p::order(58);
    // Without its id the order cannot be decoded, so the failure path is traced too, while the
    // payload still holds the customer's details.
    broken.remove("id");
    service.ingestOrder(frame(QJsonObject{{"order", broken}}));
    service.ingestSubOrder(frame(QJsonObject{{"sub_order", p::subOrder(9)}}));
    const QString traced = capture.finish();
    DevLog::enabled = false;
    // These two checks show that something was traced at all; on an empty trace the checks for
    // secrets would pass without proving anything.
    EXPECT_TRUE(traced.contains(QStringLiteral("57")));
    EXPECT_TRUE(traced.contains(QStringLiteral("order")));
    for (const QString& secret : {p::kCustomerName, p::kCustomerPhone, QStringLiteral("Malqa"), QStringLiteral("Olaya")})
        EXPECT_FALSE(traced.contains(secret)) << traced.toStdString();
}

}  // namespace
