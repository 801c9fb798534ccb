/*
 * Sends notifications from a loopback Pusher server through the socket manager, the dispatch
 * service and the feature's handler into the inbox stream, and checks what reaches the inbox. The
 * handler must be registered and the socket connected before the first push. To show that a
 * message changed nothing, the test first makes sure it was read, by a ping round trip, and then
 * lets the stream's pause pass.
 */
#include <gtest/gtest.h>

#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "features/notifications/notifications_world.h"
#include "features/notifications/view/state/web_socket_notifications_service.h"
#include "support/fake_realtime_session.h"
#include "support/pusher_test_server.h"
#include "support/realtime_link.h"

using namespace notifications_test;

TEST(WebSocketNotificationsTest, ALiveNotificationOnTheSocketTopsTheInboxOnce) {
    NotificationsWorld w;
    w.start();
    w.loadInbox(informatives(1, 2), 2);
    bool navigator = false;
    WebSocketNotificationService dispatch;
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::notifications), [&](const QJsonObject& message) {
        // The stream is looked up when a message arrives, not at registration, so flipping the
        // flag later is enough to let notifications through.
        web_socket_notifications::handleNotification(message, [&]() -> std::shared_ptr<NotificationsStramBloc> {
            return navigator ? w.stream : nullptr;
        });
    });
    PusherTestServer pusher;
    LoopbackHttpServer http;
    realtime_link::answerChannelAuth(http);
    FakeRealtimeSession session;
    session.set(FakeRealtimeSession::snapshotOf(DeviceMode::unClaimed));
    WebSocketManager manager(session, dispatch, Clock::system(), realtime_link::config(pusher, http));
    manager.start();
    ASSERT_TRUE(test_support::waitUntil([&] { return manager.socketId().has_value(); }));
    auto push = [&](QJsonObject notification) {
        notification.insert("feature_type", "notifications");
        pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification), "private-notify.acme.5", notification);
    };
    // Until the manager has read all pushed before: a ping sent after them has come back.
    auto roundTrip = [&] {
        // Counted before the ping is sent, so that a pong left from an earlier round trip does not
        // end the wait.
        const qsizetype pongs = pusher.frames(QStringLiteral("pusher:pong")).size();
        pusher.sendPing();
        ASSERT_TRUE(test_support::waitUntil([&] { return pusher.frames(QStringLiteral("pusher:pong")).size() > pongs; }));
        w.settle();
    };

    // Before the navigator exists the notification is dropped.
    push(informative("90"));
    roundTrip();
    w.passPause();
    EXPECT_EQ(w.stream->inbox().size(), 2);

    navigator = true;
    push(option("91"));
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) {
        return std::holds_alternative<NotificationsStreamLoading>(s.inBoxNotifications);
    }));
    w.passPause();
    // The two loaded notifications plus this one make three; the dropped "90" is not counted.
    ASSERT_TRUE(w.waitFor([](const NotificationsFeatureState& s) { return s.unreadCount == 3; }));
    EXPECT_EQ(w.stream->inbox().first()->notificationId, "91");

    // Sent again after a reconnect, of an unknown kind, or not decodable: nothing changes.
    QJsonObject unknown = informative("92");
    unknown["type"] = "FLUTTER-OPTION";
    QJsonObject broken = option("93");
    broken.remove("title");
    // Recording starts before the pushes, so even a state that came and went in between would be
    // caught.
    w.record();
    push(option("91"));
    push(unknown);
    push(broken);
    roundTrip();
    w.passPause();
    EXPECT_TRUE(w.states.empty());
    EXPECT_EQ(w.stream->state().unreadCount, 3);
}
