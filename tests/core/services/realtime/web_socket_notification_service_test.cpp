/*
 * Exercises how incoming broadcast messages are dispatched by feature type and how outgoing frames
 * are encoded. The dispatch tests wrap a payload as JSON text in a message, pass it to
 * handleNotification, and compare the returned Outcome and what the handlers recorded in local
 * lists or counters. Handlers run before handleNotification returns, so the checks follow
 * directly, without an event loop or waiting. The last test needs no dispatcher: it encodes frames
 * and decodes them again.
 */
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <stdexcept>

#include "core/services/logging/dev_log.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"

namespace {

using Outcome = WebSocketNotificationService::Outcome;

// The payload goes in as ready-made text, not as a nested object, so a test can put broken JSON
// inside an otherwise complete message.
QJsonObject messageWith(const QString& dataText) {
    return {{QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
            {QStringLiteral("channel"), QStringLiteral("private-notify.acme.5")},
            {QStringLiteral("data"), dataText}};
}

// For "task-info" the data text becomes {"feature_type":"task-info","id":1}, which is the smallest
// valid payload these tests use.
QJsonObject messageFor(const QString& featureType) {
    return messageWith(QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("feature_type"), featureType}, {QStringLiteral("id"), 1}})
            .toJson(QJsonDocument::Compact)));
}

TEST(WebSocketNotificationServiceTest, EachFeatureTypeReachesItsOwnHandlersInRegistrationOrder) {
    WebSocketNotificationService dispatch;
    QStringList calls;
    const QStringList types{QString::fromLatin1(realtime_feature::notifications),
                            QString::fromLatin1(realtime_feature::taskInfo),
                            QString::fromLatin1(realtime_feature::taskComment),
                            QString::fromLatin1(realtime_feature::orderManagement),
                            QString::fromLatin1(realtime_feature::suborderManagement),
                            QString::fromLatin1(realtime_feature::ticketComment),
                            QString::fromLatin1(realtime_feature::ticketInfo),
                            QString::fromLatin1(realtime_feature::itemQuantity)};
    for (const QString& type : types)
        dispatch.registerHandler(type, [&calls, type](const QJsonObject& message) {
            // A handler gets the whole message, not the decoded payload: the channel sits beside
            // "data", so it could not be read here otherwise.
            EXPECT_EQ(message.value(QLatin1String("channel")).toString(), QStringLiteral("private-notify.acme.5"));
            calls << type;
        });
    // The delivery adapter follows the store-order adapter.
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::orderManagement),
                             [&calls](const QJsonObject&) { calls << QStringLiteral("delivery"); });

    // The list is emptied before each message, so a handler of another type that ran by mistake
    // would show up as an extra entry and break the equality.
    for (const QString& type : types) {
        calls.clear();
        EXPECT_EQ(dispatch.handleNotification(messageFor(type)), Outcome::handled) << type.toStdString();
        // This type has two handlers. Comparing the lists, not just their sizes, also pins that
        // the one registered first runs first.
        if (type == QLatin1String(realtime_feature::orderManagement))
            EXPECT_EQ(calls, (QStringList{type, QStringLiteral("delivery")}));
        else
            EXPECT_EQ(calls, QStringList{type});
    }
}

TEST(WebSocketNotificationServiceTest, MessagesNobodyCanHandleAreDropped) {
    DevLog::enabled = true;  // the traces run too
    WebSocketNotificationService dispatch;
    int calls = 0;
    // The one handler listens to "task-info", the type that the array and object cases below
    // mention, so those cases show that the shape of the payload keeps them out, not a missing
    // registration.
    dispatch.registerHandler(QStringLiteral("task-info"), [&](const QJsonObject&) { ++calls; });

    struct Case {
        const char* name;
        QJsonObject message;
        Outcome outcome;
    };
    // A readable payload whose type has no handler gives noHandler; one from which no textual
    // feature type can be read gives malformed.
    const QList<Case> cases{
        {"unknown feature type", messageFor(QStringLiteral("weather")), Outcome::noHandler},
        {"not json", messageWith(QStringLiteral("{truncated")), Outcome::malformed},
        {"no feature type", messageWith(QStringLiteral("{\"id\":1}")), Outcome::malformed},
        {"feature type not text", messageWith(QStringLiteral("{\"feature_type\":3}")), Outcome::malformed},
        {"array payload", messageWith(QStringLiteral("[\"task-info\"]")), Outcome::malformed},
        {"no data", QJsonObject{{QStringLiteral("event"), QStringLiteral("x")}}, Outcome::malformed},
        // The handlers decode "data" as a text: the same payload sent as an object reaches none.
        {"data an object, not a text",
         QJsonObject{{QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
                     {QStringLiteral("data"), QJsonObject{{QStringLiteral("feature_type"), QStringLiteral("task-info")}}}},
         Outcome::malformed},
    };
    for (const Case& c : cases) EXPECT_EQ(dispatch.handleNotification(c.message), c.outcome) << c.name;
    EXPECT_EQ(calls, 0);
    // The flag is shared by the whole process, so it is put back for the tests that follow. The
    // checks above are EXPECTs, which carry on after a failure, so this line is still reached.
    DevLog::enabled = false;
}

TEST(WebSocketNotificationServiceTest, AThrowingHandlerNeverKeepsTheNextOneFromTheMessage) {
    WebSocketNotificationService dispatch;
    QStringList calls;
    // The call is recorded before the throw, so a failing handler still leaves a trace in the
    // list.
    dispatch.registerHandler(QStringLiteral("ticket-info"), [&](const QJsonObject&) {
        calls << QStringLiteral("first");
        throw std::runtime_error("bad ticket");
    });
    dispatch.registerHandler(QStringLiteral("ticket-info"), [&](const QJsonObject&) {
        calls << QStringLiteral("second");
        // An int does not derive from std::exception, so catching that type alone would let this
        // one escape and the third handler would not run.
        throw 42;  // not even an exception
    });
    dispatch.registerHandler(QStringLiteral("ticket-info"), [&](const QJsonObject&) { calls << QStringLiteral("third"); });
    // One failing handler is enough for handlerFailed, even though the third one completes
    // normally.
    EXPECT_EQ(dispatch.handleNotification(messageFor(QStringLiteral("ticket-info"))), Outcome::handlerFailed);
    EXPECT_EQ(calls, (QStringList{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")}));
    calls.clear();
    // Sending again shows that a throw does not remove a handler: three calls are recorded once
    // more.
    EXPECT_EQ(dispatch.handleNotification(messageFor(QStringLiteral("ticket-info"))), Outcome::handlerFailed);
    EXPECT_EQ(calls.size(), 3);
}

TEST(WebSocketNotificationServiceTest, UnregisteredHandlersNoLongerReceive) {
    WebSocketNotificationService dispatch;
    int first = 0;
    int second = 0;
    const auto id = dispatch.registerHandler(QStringLiteral("task-comment"), [&](const QJsonObject&) { ++first; });
    // A handler that removes another one while the message is being dispatched.
    dispatch.registerHandler(QStringLiteral("task-comment"), [&](const QJsonObject&) {
        ++second;
        // On the second message this id is already gone, so removing it twice has to be harmless.
        dispatch.unregisterHandler(id);
    });
    dispatch.handleNotification(messageFor(QStringLiteral("task-comment")));
    dispatch.handleNotification(messageFor(QStringLiteral("task-comment")));
    // The first handler was registered earlier, so it has already run when the second removes it.
    // Message one gives 1 and 1, message two raises only the second counter to 2.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    // Removing one handler leaves the type registered as long as another remains.
    EXPECT_TRUE(dispatch.hasHandler(QStringLiteral("task-comment")));
}

TEST(RealtimeFramesTest, OutgoingFramesHaveTheProtocolShape) {
    // Undefined means that there is no channel data. QJsonObject drops a key that is given an
    // undefined value, so the frame must carry null for the key to survive, as checked below.
    const auto subscribe = realtime_frames::decode(
        realtime_frames::subscribe(QStringLiteral("key:sig"), QStringLiteral("private-a"), QJsonValue::Undefined));
    ASSERT_TRUE(subscribe.has_value());
    EXPECT_EQ(subscribe->value(QLatin1String("event")).toString(), QStringLiteral("pusher:subscribe"));
    // In this outgoing frame "data" is a nested object, unlike the text that incoming
    // notifications carry.
    const QJsonObject data = subscribe->value(QLatin1String("data")).toObject();
    EXPECT_EQ(data.value(QLatin1String("auth")).toString(), QStringLiteral("key:sig"));
    EXPECT_EQ(data.value(QLatin1String("channel")).toString(), QStringLiteral("private-a"));
    EXPECT_TRUE(data.contains(QLatin1String("channel_data")));
    EXPECT_TRUE(data.value(QLatin1String("channel_data")).isNull());
    EXPECT_EQ(realtime_frames::eventOf(*realtime_frames::decode(realtime_frames::pong())), QStringLiteral("pusher:pong"));
    // A bare JSON string is not an object, so decode gives no value for it.
    EXPECT_FALSE(realtime_frames::decode(QStringLiteral("\"text\"")).has_value());
}

}  // namespace
