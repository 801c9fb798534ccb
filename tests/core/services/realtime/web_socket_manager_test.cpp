/*
 * Runs a WebSocketManager against a loopback Pusher server and a loopback HTTP server, with a fake
 * session and a clock moved by hand. The session's snapshot decides tenant and mode; the manager
 * then opens the socket, is greeted with a socket id, asks the HTTP server to sign its channels,
 * and sends subscribe frames that the Pusher server records. Socket and HTTP traffic is real and
 * must be waited for, while reconnect delays and time-outs pass only through clock.advance. A test
 * that expects nothing to happen usually drains posted events or calls settle first. The last test
 * checks URL and form building alone, without any server.
 */
#include "support/far_side_pace.h"
#include "support/stderr_capture.h"
#include <QJsonArray>
#include <QTemporaryFile>
#include <cstdio>
#include <unistd.h>
#include <QJsonDocument>
#include <QPointer>
#include <QUrlQuery>
#include <atomic>
#include <gtest/gtest.h>

#include "core/helpers/clock.h"
#include "core/services/logging/dev_log.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/realtime/broadcast_auth_client.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "support/await.h"
#include "support/fake_realtime_session.h"
#include "support/log_capture.h"
#include "support/loopback_http_server.h"
#include "support/posted_events.h"
#include "support/pusher_test_server.h"
#include "support/test_transport.h"

using namespace std::chrono_literals;
using test_support::drainPostedEvents;
using test_support::waitUntil;

namespace {

using FakeSession = FakeRealtimeSession;

// The two user ids differ on purpose, so a channel name shows which one was used: store devices
// end in 5, personal ones in 77. A nullopt tenant means no tenant at all, which is not the same
// case as a tenant holding a null string.
AppSessionSnapshotPtr snapshotOf(DeviceMode mode, std::optional<QString> tenant = QStringLiteral("acme"),
                                 int tenantUserId = 77, int userId = 5) {
    return FakeRealtimeSession::snapshotOf(mode, std::move(tenant), tenantUserId, userId);
}

// Reads one field of a form-encoded body by parsing the body as a URL query. Full decoding turns
// percent escapes back into characters, so tests compare plain channel names and socket ids.
QString formValue(const LoopbackHttpServer::Request& request, const QString& name) {
    return QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(name, QUrl::FullyDecoded);
}

LoopbackHttpServer::Response answer(int status, QByteArray body) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

// Holds everything a manager is built from. Managers are locals of the test bodies, so they are
// destroyed before the session, dispatch service, clock and servers they were using.
class WebSocketManagerTest : public ::testing::Test {
protected:
    // Runs before each test body and fills config with the servers' addresses. startManager hands
    // config to the manager, so a test that needs another value, such as pongTimeout, sets it
    // before that call.
    void SetUp() override {
        // Each channel gets a signature of its own; presence channels also get channel data.
        http.setFallback([](const LoopbackHttpServer::Request& request) {
            // The signature repeats the channel's name, so a test can tell that a subscribe frame
            // carries the answer given for its own channel and not one given for another.
            const QString channel = formValue(request, QStringLiteral("channel_name"));
            QJsonObject body{{QStringLiteral("auth"), QStringLiteral("test-key:sig-") + channel}};
            if (channel.startsWith(QLatin1String("presence")))
                body.insert(QStringLiteral("channel_data"), QStringLiteral("{\"user_id\":77}"));
            LoopbackHttpServer::Response response;
            response.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
            return response;
        });
        // The manager's own network, watched: it goes out unmapped, straight to the loopback server.
        config.network = [this] {
            // Ownership leaves with the returned pointer, so the fixture keeps only a guarded one.
            // It becomes null when the transport is destroyed, and traffic() then answers with an
            // empty Traffic instead of reading a dead object.
            auto network = std::make_unique<TestTransport>();
            network_ = network.get();
            return network;
        };
        config.socketUrl = pusher.url();
        config.appUrlPattern = http.baseUrl();
        // The mode picks a subset of these four: a store device joins the device, tenant and
        // notify channels, a personal one the user and notify channels. In store mode both
        // {tenant} and {tenantId} become "acme", and {userId} becomes 5.
        config.channels = {QStringLiteral("presence-tenant.{tenant}"), QStringLiteral("presence-device.{tenantId}"),
                           QStringLiteral("presence-user.{tenant}"), QStringLiteral("private-notify.{tenant}.{userId}")};
    }

    // The snapshot is set before the manager exists, so start() already finds an identity. The
    // call does not wait for the socket; the test has to wait for a greeting or for frames itself.
    std::unique_ptr<WebSocketManager> startManager(AppSessionSnapshotPtr snapshot) {
        session.set(std::move(snapshot));
        auto manager = std::make_unique<WebSocketManager>(session, dispatch, clock, config);
        manager->start();
        return manager;
    }

    // An unclaimed device's manager, greeted by the server, whose "task-info" broadcasts land in
    // taskBroadcasts.
    std::unique_ptr<WebSocketManager> startGreetedWithTaskHandler() {
        // Registered before the manager starts, so that no broadcast can arrive without a handler.
        dispatch.registerHandler(QString::fromLatin1(realtime_feature::taskInfo),
                                 [this](const QJsonObject& message) { taskBroadcasts.append(message); });
        auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
        // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand
        // in a function that returns the manager.
        EXPECT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
        return manager;
    }

    // Proves the manager has finished what it was doing: every authorisation it asked for has
    // finished (so whatever it does with the answer is done), and, while it is connected, two
    // pings sent after that are answered on its link. Frames on one link keep their order, so
    // the first pong arrives behind every frame the manager sent before it (subscriptions), and
    // the second proves the manager has read what the server sent back to those (confirmations).
    void settle(const WebSocketManager& manager) {
        // This also holds while nothing has started (0 == 0), so a test that expects requests
        // waits for them before it calls settle. A failed ASSERT in here leaves only settle, not
        // the calling test.
        ASSERT_TRUE(waitUntil([&] { return traffic().started == traffic().finished; }));
        // With no link there is nobody to answer a ping, so the rounds are skipped and only the
        // finished requests count.
        for (int round = 0; round < 2 && manager.isConnected(); ++round) {
            // Counted before the ping goes out, so pongs from an earlier round cannot end the
            // wait: with two already recorded, only a third does.
            const qsizetype pongs = pusher.frames(QStringLiteral("pusher:pong")).size();
            pusher.sendPing();
            ASSERT_TRUE(waitUntil([&] { return pusher.frames(QStringLiteral("pusher:pong")).size() > pongs; }));
        }
    }

    // The requests of the newest manager's network.
    TestTransport::Traffic traffic() const { return network_ ? network_->traffic() : TestTransport::Traffic{}; }

    // Requests for several channels may arrive in any order, hence the sort. Duplicates stay in
    // the list, so a channel authorised twice makes the comparison with the expected names fail.
    QStringList authorisedChannels() const {
        QStringList channels;
        for (const auto& request : http.requests()) channels << formValue(request, QStringLiteral("channel_name"));
        channels.sort();
        return channels;
    }

    // Takes the names from data.channel of the recorded subscribe frames, sorted and with
    // duplicates kept, so it can be compared with the same expected list as authorisedChannels().
    QStringList subscribedChannels() const {
        QStringList channels;
        for (const QJsonObject& frame : pusher.frames(QStringLiteral("pusher:subscribe")))
            channels << frame.value(QLatin1String("data")).toObject().value(QLatin1String("channel")).toString();
        channels.sort();
        return channels;
    }

    // The manager's delays and time-outs run on this clock, so they pass only when a test advances
    // it, however long the real waits take.
    ManualClock clock;
    PusherTestServer pusher;
    LoopbackHttpServer http;
    FakeSession session;
    WebSocketNotificationService dispatch;
    WebSocketManagerConfig config;
    // Filled by the handler that startGreetedWithTaskHandler registers; it stays empty in tests
    // that do not use that helper.
    QList<QJsonObject> taskBroadcasts;
    // Replaced each time config.network is called, so in a test with several managers it watches
    // the newest one.
    QPointer<TestTransport> network_;
};

TEST_F(WebSocketManagerTest, AStoreDeviceAuthorisesAndSubscribesItsChannelsWithTheLocationToken) {
    auto manager = startManager(snapshotOf(DeviceMode::store));
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 3));
    EXPECT_TRUE(manager->isConnected());
    // The greeting's socket id must be the one signed below: each authorisation request is checked
    // to carry it as socket_id.
    EXPECT_EQ(manager->socketId(), pusher.lastSocketId());
    EXPECT_EQ(QUrlQuery(pusher.lastRequestUrl()).queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));

    // In alphabetical order, because both helpers sort what they return. A store device uses the
    // socket user id 5 in its notify channel.
    const QStringList expected{QStringLiteral("presence-device.acme"), QStringLiteral("presence-tenant.acme"),
                               QStringLiteral("private-notify.acme.5")};
    EXPECT_EQ(authorisedChannels(), expected);
    for (const auto& request : http.requests()) {
        EXPECT_EQ(request.method, QStringLiteral("POST"));
        EXPECT_EQ(request.path, QStringLiteral("/api/broadcasting/auth"));
        EXPECT_EQ(request.header(QStringLiteral("Authorization")), QStringLiteral("Bearer location-token"));
        EXPECT_EQ(request.header(QStringLiteral("Accept")), QStringLiteral("application/json"));
        EXPECT_EQ(request.header(QStringLiteral("X-Requested-With")), QStringLiteral("XMLHttpRequest"));
        EXPECT_EQ(request.header(QStringLiteral("Content-Type")), QStringLiteral("application/x-www-form-urlencoded"));
        EXPECT_EQ(formValue(request, QStringLiteral("socket_id")), pusher.lastSocketId());
    }

    EXPECT_EQ(subscribedChannels(), expected);
    for (const QJsonObject& frame : pusher.frames(QStringLiteral("pusher:subscribe"))) {
        const QJsonObject data = frame.value(QLatin1String("data")).toObject();
        const QString channel = data.value(QLatin1String("channel")).toString();
        SCOPED_TRACE(channel.toStdString());
        EXPECT_EQ(data.value(QLatin1String("auth")).toString(), QStringLiteral("test-key:sig-") + channel);
        // A private channel sends channel_data as an explicit JSON null. An absent key would read
        // as undefined, for which isNull() is false, so checking for the key first tells the two
        // failures apart.
        ASSERT_TRUE(data.contains(QLatin1String("channel_data")));
        if (channel.startsWith(QLatin1String("presence")))
            EXPECT_EQ(data.value(QLatin1String("channel_data")).toString(), QStringLiteral("{\"user_id\":77}"));
        else
            EXPECT_TRUE(data.value(QLatin1String("channel_data")).isNull());
    }
    // The subscribe frames have reached the server by now, but its confirmations still have to
    // travel back, so the manager's own list is waited for.
    EXPECT_TRUE(waitUntil([&] { return manager->subscribedChannels().size() == 3; }));
}

TEST_F(WebSocketManagerTest, ChannelsAndTokensFollowTheDeviceMode) {
    // One row per mode: the token the session offers, and the sorted channels and Authorization
    // header that must follow from it.
    struct Case {
        const char* name;
        DeviceMode mode;
        std::optional<QString> locationToken;
        QStringList channels;
        QString authorization;
    };
    // Both rows expect the notify channel under the tenant user id 77, not 5, and the user token.
    // Personal mode takes the user token even though a location token is present;
    // location-personal mode without a location token uses it too, but does not join the user
    // channel.
    const QList<Case> cases{
        {"personal", DeviceMode::personal, QStringLiteral("location-token"),
         {QStringLiteral("presence-user.acme"), QStringLiteral("private-notify.acme.77")}, QStringLiteral("Bearer user-token")},
        {"location personal without a location token", DeviceMode::locationPersonal, std::nullopt,
         {QStringLiteral("private-notify.acme.77")}, QStringLiteral("Bearer user-token")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both rows share the servers, so what the previous manager left there is cleared first.
        // That manager itself was destroyed at the end of its loop pass.
        http.clearRequests();
        pusher.clearFrames();
        session.locationToken = c.locationToken;
        auto manager = startManager(snapshotOf(c.mode));
        ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), static_cast<int>(c.channels.size())));
        // The wait above ends as soon as the expected number of frames is there. Settling lets a
        // surplus request or subscription show up before the lists are compared.
        settle(*manager);
        EXPECT_EQ(authorisedChannels(), c.channels);
        EXPECT_EQ(subscribedChannels(), c.channels);
        for (const auto& request : http.requests())
            EXPECT_EQ(request.header(QStringLiteral("Authorization")), c.authorization);
    }
}

TEST_F(WebSocketManagerTest, AnUnclaimedDeviceOpensTheSocketButAuthorisesNothing) {
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    // value_or makes "no socket id yet" and "an empty one" the same, so the wait ends only on a
    // real id from the greeting.
    ASSERT_TRUE(waitUntil([&] { return !manager->socketId().value_or(QString()).isEmpty(); }));
    settle(*manager);
    EXPECT_EQ(http.requestCount(), 0);
    EXPECT_TRUE(pusher.frames(QStringLiteral("pusher:subscribe")).isEmpty());
}

TEST_F(WebSocketManagerTest, NoTenantMeansNoConnectionUntilOneArrives) {
    auto manager = startManager(snapshotOf(DeviceMode::store, std::nullopt));
    // A link is opened synchronously or from posted work; either would show as connecting now.
    ASSERT_TRUE(drainPostedEvents());
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_FALSE(manager->isConnected());
    EXPECT_EQ(pusher.connectionCount(), 0);

    // No second start() is needed: the running manager follows the session and connects once a
    // snapshot brings a tenant.
    session.set(snapshotOf(DeviceMode::store));
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 3));
    EXPECT_EQ(pusher.connectionCount(), 1);
}

TEST_F(WebSocketManagerTest, ATenantIdThatIsNotAHostLabelIsRefused) {
    // A name with dots, one with a slash, one with a leading hyphen, and a null string. Unlike the
    // nullopt of the test above, the last is a tenant that is present but has no usable value.
    for (const QString& tenant : {QStringLiteral("evil.example.com"),
                                  QStringLiteral("a/b"), QStringLiteral("-acme"), QString()}) {
        SCOPED_TRACE(tenant.toStdString());
        auto manager = startManager(snapshotOf(DeviceMode::store, tenant));
        ASSERT_TRUE(drainPostedEvents());
        EXPECT_FALSE(manager->tenantId().has_value());
        EXPECT_FALSE(manager->isConnecting());
        EXPECT_FALSE(manager->isConnected());
        EXPECT_FALSE(manager->appUrl().has_value());
    }
    // Checked after the loop because the server counts add up, so this covers all four tenants at
    // once.
    EXPECT_EQ(pusher.connectionCount(), 0);
    EXPECT_EQ(http.requestCount(), 0);
}

TEST_F(WebSocketManagerTest, ATenantChangeRebindsAndResubscribes) {
    auto manager = startManager(snapshotOf(DeviceMode::store));
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 3));
    const QString firstSocket = pusher.lastSocketId();
    // Cleared before the change, so the three subscribe frames awaited next can only belong to the
    // new tenant.
    pusher.clearFrames();
    http.clearRequests();

    session.set(snapshotOf(DeviceMode::store, QStringLiteral("globex")));
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 3));
    // connectionCount adds up every link accepted so far, while openConnections counts those still
    // open. Two and one together show that a new link was made and the old one was given up.
    EXPECT_EQ(pusher.connectionCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return pusher.openConnections() == 1; }));
    EXPECT_NE(manager->socketId(), firstSocket);
    const QStringList expected{QStringLiteral("presence-device.globex"), QStringLiteral("presence-tenant.globex"),
                               QStringLiteral("private-notify.globex.5")};
    EXPECT_EQ(subscribedChannels(), expected);
    EXPECT_EQ(authorisedChannels(), expected);

    // The same identity again (a new snapshot object): nothing happens. A rebind would close the
    // link, and the settling pings would go unanswered.
    const std::optional<QString> socket = manager->socketId();
    session.set(snapshotOf(DeviceMode::store, QStringLiteral("globex")));
    ASSERT_TRUE(drainPostedEvents());
    settle(*manager);
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(manager->socketId(), socket);
    EXPECT_EQ(pusher.connectionCount(), 2);
}

TEST_F(WebSocketManagerTest, ASocketUserChangeRebinds) {
    auto manager = startManager(snapshotOf(DeviceMode::store, QStringLiteral("acme"), 77, 5));
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 3));
    // Only the socket user id changes, from 5 to 6, under the same tenant. That alone must lead to
    // a second connection.
    session.set(snapshotOf(DeviceMode::store, QStringLiteral("acme"), 77, 6));
    ASSERT_TRUE(pusher.waitForConnections(2));
    EXPECT_EQ(manager->socketUserId(), 6);
    // The checks below follow without any wait, so the manager has to drop the link, and any
    // planned reconnect, within the call that clears the snapshot.
    session.set(nullptr);  // signed out
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(manager->isConnecting());
    EXPECT_FALSE(manager->hasPendingReconnect());
}

TEST_F(WebSocketManagerTest, ARefusedDeviceChannelUnbindsTheDeviceOncePerRun) {
    // Each authorisation is refused, so a store device gets three refusals per identity. The
    // counts below show that these still lead to a single unbind and a single signal.
    http.on(QStringLiteral("POST"), QStringLiteral("/api/broadcasting/auth"), answer(401, "{\"message\":\"Unauthenticated.\"}"));
    auto manager = startManager(snapshotOf(DeviceMode::store));
    int refusals = 0;
    QObject::connect(manager.get(), &WebSocketManager::deviceRefused, [&refusals] { ++refusals; });
    ASSERT_TRUE(waitUntil([&] { return session.unbinds == 1; }));
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(manager->isConnected());
    EXPECT_FALSE(manager->hasPendingReconnect());

    session.set(snapshotOf(DeviceMode::store, QStringLiteral("globex")));
    ASSERT_TRUE(pusher.waitForConnections(2));
    // Three requests for acme and three for globex. Waiting for the sixth makes sure the second
    // identity was refused as well before the counts are read again.
    ASSERT_TRUE(http.waitForRequests(6));
    settle(*manager);
    EXPECT_EQ(session.unbinds, 1);
    EXPECT_EQ(refusals, 1);
}

TEST_F(WebSocketManagerTest, ARefusedNotificationChannelIsOnlySkipped) {
    // The same 401 as in the test above, but a personal device has no device channel. Its user and
    // notify channels are left out, while the device stays bound and the link stays up.
    http.on(QStringLiteral("POST"), QStringLiteral("/api/broadcasting/auth"), answer(401, "{}"));
    auto manager = startManager(snapshotOf(DeviceMode::personal));
    ASSERT_TRUE(http.waitForRequests(2));
    settle(*manager);
    EXPECT_EQ(session.unbinds, 0);
    EXPECT_TRUE(manager->isConnected());
    EXPECT_TRUE(pusher.frames(QStringLiteral("pusher:subscribe")).isEmpty());
}

TEST_F(WebSocketManagerTest, AnAuthorisationWithoutAnswerTimesOutAfterTwentySeconds) {
    // Answers that come only if the client still waits when the test lets them go.
    auto late = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow;
    slow.body = "{\"auth\":\"test-key:late\"}";
    slow.hold = late;
    http.on(QStringLiteral("POST"), QStringLiteral("/api/broadcasting/auth"), slow);
    auto manager = startManager(snapshotOf(DeviceMode::personal));
    // A personal device asks for two channels. Both answers must be held before the clock moves,
    // so that 19,999 ms leaves both requests waiting and the next millisecond ends both.
    ASSERT_TRUE(waitUntil([&] { return late->holding() == 2; }));
    clock.advance(19'999ms);
    ASSERT_TRUE(drainPostedEvents());
    EXPECT_EQ(traffic().finished, 0);
    clock.advance(1ms);
    // The time-out hangs up on both; the answers let go after that reach nobody.
    ASSERT_TRUE(waitUntil([&] { return late->dropped() == 2; }));
    late->release();
    settle(*manager);
    EXPECT_EQ(traffic().finished, 2);
    EXPECT_TRUE(pusher.frames(QStringLiteral("pusher:subscribe")).isEmpty());
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(WebSocketManagerTest, AnEndlessAuthorisationAnswerIsCutOffAndTheChannelSkipped) {
    // The handler is stored in the server, a fixture member that outlives this test body, so it
    // shares ownership of the counter and the pace instead of referring to locals.
    auto ended = std::make_shared<std::atomic<int>>(0);
    // A piece for each the test lets go, not as fast as a loopback copy: a far side that outruns the
    // client's network thread keeps it reading and starves its other link.
    auto pace = std::make_shared<test_support::FarSidePace>();
    const test_support::FarSidePaceClosed closing{pace};
    LoopbackHttpServer::Response endless;
    endless.stream = [ended, pace](const LoopbackHttpServer::Writer& write) {
        // Each piece opens a JSON string and adds 16 KiB of filler without closing it, so the
        // answer never becomes a complete document however many pieces arrive.
        const QByteArray chunk = "{\"auth\":\"test-key:" + QByteArray(16 * 1024, 'x');
        while (pace->take() && write(chunk)) {
        }
        // Reached when take() or write() returns false. The test waits for this to happen once for
        // each of the two channels.
        ++*ended;
    };
    http.on(QStringLiteral("POST"), QStringLiteral("/api/broadcasting/auth"), endless);
    auto manager = startManager(snapshotOf(DeviceMode::personal));
    ASSERT_TRUE(http.waitForRequests(2));
    // Both answers are given up long before their 20 s: the client hangs up on them.
    ASSERT_TRUE(waitUntil(
        [&] {
            // Two pieces per poll, one for each open answer. The manual clock stands still
            // meanwhile, so the twenty-second time-out cannot be what ends these requests.
            pace->grant(2);
            return ended->load() == 2;
        },
        10s));
    settle(*manager);
    EXPECT_TRUE(pusher.frames(QStringLiteral("pusher:subscribe")).isEmpty());
    EXPECT_TRUE(manager->isConnected());
}

TEST_F(WebSocketManagerTest, ReconnectsAfterTwoFourAndSixSecondsWhenTheServerDropsIt) {
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    int attempts = 0;
    // An attempt is counted when the manager reports a change and is connecting at that moment.
    // The first connection is already up by now, so only reconnects are counted.
    QObject::connect(manager.get(), &WebSocketManager::connectionChanged, [&] {
        if (manager->isConnecting()) ++attempts;
    });
    // Both conditions are needed: the attempt must be over and the next one planned. Advancing the
    // clock sooner would spend time before the new delay has begun.
    auto refusedAgain = [&] { return waitUntil([&] { return !manager->isConnecting() && manager->hasPendingReconnect(); }); };

    // Listening stops before the links are dropped, so that each later attempt is refused until
    // the server listens again.
    pusher.stopListening();
    pusher.dropConnections();
    ASSERT_TRUE(refusedAgain());
    // For 2: after 1,999 ms there are 2/2-1 = 0 attempts, and one millisecond later 1. For 4:
    // after 3,999 ms there is still 1, then 2. The attempt is expected as soon as advance returns,
    // without waiting.
    for (const int seconds : {2, 4}) {
        SCOPED_TRACE(seconds);
        clock.advance(std::chrono::milliseconds(seconds * 1000 - 1));
        EXPECT_EQ(attempts, seconds / 2 - 1);
        clock.advance(1ms);
        EXPECT_EQ(attempts, seconds / 2);
        ASSERT_TRUE(refusedAgain());
    }
    ASSERT_TRUE(pusher.resumeListening());
    clock.advance(5'999ms);
    EXPECT_EQ(attempts, 2);
    clock.advance(1ms);
    EXPECT_EQ(attempts, 3);
    // Refused attempts are not counted by the server, so the second connection is the one made by
    // the third attempt.
    ASSERT_TRUE(pusher.waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return manager->isConnected(); }));
    EXPECT_EQ(manager->reconnectAttempt(), 0);

    // A fresh loss after a good link starts again at two seconds.
    pusher.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return manager->hasPendingReconnect(); }));
    clock.advance(2s);
    ASSERT_TRUE(pusher.waitForConnections(3));
}

TEST_F(WebSocketManagerTest, TheReconnectDelayStopsGrowingAtTwelveSeconds) {
    pusher.stopListening();
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    std::vector<int> waits;
    // The n-th wait is 2n seconds up to 12. Eight rounds reach that limit in the sixth and show
    // twice more that it holds.
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(waitUntil([&] { return !manager->isConnecting() && manager->hasPendingReconnect(); }));
        int waited = 0;
        // Steps of one second measure the delay in whole seconds. The bound of 20 ends the loop if
        // no attempt comes, and the list then shows a 20 instead of the test hanging.
        while (!manager->isConnecting() && waited < 20) {
            clock.advance(1s);
            ++waited;
        }
        waits.push_back(waited);
    }
    EXPECT_EQ(waits, (std::vector<int>{2, 4, 6, 8, 10, 12, 12, 12}));
}

TEST_F(WebSocketManagerTest, AnswersServerPings) {
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    pusher.sendPing();
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:pong"), 1));
}

TEST_F(WebSocketManagerTest, PingsAfterSilenceAndReconnectsWhenNoPongComes) {
    // Set before the manager connects, because a Pusher server announces its activity time-out in
    // the greeting.
    pusher.setActivityTimeoutSeconds(60);
    config.pongTimeout = 30s;
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    bool pong = false;
    QObject::connect(manager.get(), &WebSocketManager::messageReceived, [&](const QJsonObject& frame) {
        if (frame.value(QLatin1String("event")).toString() == QLatin1String("pusher:pong")) pong = true;
    });

    // Silence for the server's activity time-out: a ping, answered.
    clock.advance(59'999ms);
    EXPECT_TRUE(pusher.frames(QStringLiteral("pusher:ping")).isEmpty());
    clock.advance(1ms);
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:ping"), 1));
    // The manager must have read the pong before the clock moves on; otherwise the next 30 s could
    // pass with the ping still open and cost the link.
    ASSERT_TRUE(waitUntil([&] { return pong; }));
    clock.advance(30s);  // past the pong time-out: the pong kept the link
    EXPECT_TRUE(manager->isConnected());

    // The next ping goes unanswered: the link is given up and rebuilt.
    pusher.setAnswerPings(false);
    // The pong came at 60 s and the clock stood at 90 s, so this reaches 120 s: again 60 s of
    // silence, and the second ping goes out. Another 30 s without an answer ends the link at 150
    // s.
    clock.advance(30s);
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:ping"), 2));
    clock.advance(29'999ms);
    EXPECT_TRUE(manager->isConnected());
    clock.advance(1ms);
    EXPECT_FALSE(manager->isConnected());
    EXPECT_TRUE(manager->hasPendingReconnect());
    clock.advance(2s);
    ASSERT_TRUE(pusher.waitForConnections(2));
    EXPECT_TRUE(waitUntil([&] { return manager->isConnected(); }));
}

TEST_F(WebSocketManagerTest, BroadcastsAreDispatchedAndOddFramesIgnored) {
    auto manager = startGreetedWithTaskHandler();
    const QList<QJsonObject>& tasks = taskBroadcasts;
    QList<QString> events;
    QObject::connect(manager.get(), &WebSocketManager::messageReceived,
                     [&](const QJsonObject& frame) { events.append(frame.value(QLatin1String("event")).toString()); });

    // Text that is not JSON, a JSON array and a binary frame. None of them may reach
    // messageReceived, which the exact list of events below shows.
    pusher.sendToAll(QStringLiteral("not json"));
    pusher.sendToAll(QStringLiteral("[1, 2]"));
    pusher.sendBinaryToAll("\x01\x02");
    pusher.pushEvent(QString::fromLatin1(realtime_frames::kBroadcastNotification), QStringLiteral("private-notify.x"),
                     {{QStringLiteral("feature_type"), QStringLiteral("task-info")}, {QStringLiteral("task_id"), 9}});
    // Sent last as a marker. Frames on one link keep their order, so once this event is seen,
    // everything sent before it has been handled.
    pusher.pushEvent(QStringLiteral("client-other"), QStringLiteral("x"), {});
    ASSERT_TRUE(waitUntil([&] { return events.contains(QStringLiteral("client-other")); }));

    ASSERT_EQ(tasks.size(), 1);
    EXPECT_EQ(tasks[0].value(QLatin1String("channel")).toString(), QStringLiteral("private-notify.x"));
    EXPECT_TRUE(tasks[0].value(QLatin1String("data")).isString());  // handlers decode "data" themselves
    EXPECT_EQ(events, (QList<QString>{QString::fromLatin1(realtime_frames::kBroadcastNotification),
                                      QStringLiteral("client-other")}));
    EXPECT_EQ(realtime_frames::eventOf(manager->lastMessage()), QStringLiteral("client-other"));
    EXPECT_TRUE(manager->isConnected());
    EXPECT_EQ(pusher.connectionCount(), 1);
}

// Counts the server's subscription confirmations the manager has seen.
void countJoins(WebSocketManager& manager, QObject& context, std::shared_ptr<int> joins) {
    // The context object bounds the connection's life: when it is destroyed, counting stops. The
    // counter is captured by shared pointer, so the lambda does not depend on the caller's stack.
    QObject::connect(&manager, &WebSocketManager::messageReceived, &context, [joins](const QJsonObject& frame) {
        if (realtime_frames::eventOf(frame) == QLatin1String(realtime_frames::kInternalSubscriptionSucceeded)) ++*joins;
    });
}

TEST_F(WebSocketManagerTest, ADroppedLinksChannelsReportTheirNewSubscription) {
    auto manager = startManager(snapshotOf(DeviceMode::store));
    QStringList resubscribed;
    QObject::connect(manager.get(), &WebSocketManager::channelResubscribed,
                     [&](const QString& channel) { resubscribed << channel; });
    int restored = 0;  // returns of the link: the broadcasts' channel joined again
    QObject::connect(manager.get(), &WebSocketManager::linkRestored, [&] { ++restored; });
    QObject context;
    auto joins = std::make_shared<int>(0);
    countJoins(*manager, context, joins);
    ASSERT_TRUE(waitUntil([&] { return *joins == 3; }));
    EXPECT_TRUE(resubscribed.isEmpty());  // a first join is no resubscription
    EXPECT_EQ(restored, 0);

    const QStringList channels{QStringLiteral("presence-device.acme"), QStringLiteral("presence-tenant.acme"),
                               QStringLiteral("private-notify.acme.5")};
    for (int drop = 1; drop <= 2; ++drop) {
        SCOPED_TRACE(drop);
        resubscribed.clear();
        pusher.dropConnections();
        ASSERT_TRUE(waitUntil([&] { return manager->hasPendingReconnect(); }));
        // Two seconds are enough in both passes, because each drop follows a good link and the
        // delay starts over.
        clock.advance(2s);
        // The count adds up over the whole test: 3 after the first join, 6 after the first drop
        // and 9 after the second. The change of tenant below brings it to 12.
        ASSERT_TRUE(waitUntil([&] { return *joins == 3 * (drop + 1); }));
        resubscribed.sort();
        EXPECT_EQ(resubscribed, channels);  // each channel once
        EXPECT_EQ(restored, drop);          // the link once
    }

    // A rebind is a new identity, not a lost link: its channels start afresh.
    resubscribed.clear();
    session.set(snapshotOf(DeviceMode::store, QStringLiteral("globex")));
    ASSERT_TRUE(waitUntil([&] { return *joins == 12; }));
    settle(*manager);
    EXPECT_TRUE(resubscribed.isEmpty());
    EXPECT_EQ(restored, 2);
}

TEST_F(WebSocketManagerTest, AConfirmationForAChannelNotAskedForIsNoResubscription) {
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    QStringList resubscribed;
    QObject::connect(manager.get(), &WebSocketManager::channelResubscribed,
                     [&](const QString& channel) { resubscribed << channel; });
    ASSERT_TRUE(waitUntil([&] { return manager->isConnected() && manager->socketId().has_value(); }));
    pusher.pushEvent(QString::fromLatin1(realtime_frames::kInternalSubscriptionSucceeded), QStringLiteral("private-x"), {});
    pusher.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return manager->hasPendingReconnect(); }));
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return manager->isConnected() && manager->socketId().has_value(); }));
    // An unclaimed device asked for no channel, yet the server confirms the same one before and
    // after the drop. If such a confirmation were remembered as a join, this second one would be
    // reported as a resubscription.
    pusher.pushEvent(QString::fromLatin1(realtime_frames::kInternalSubscriptionSucceeded), QStringLiteral("private-x"), {});
    settle(*manager);
    EXPECT_TRUE(resubscribed.isEmpty());
}

// Qt's warnings while it is alive.
class QtWarningCapture {
public:
    // The list outlives each capture, so it is emptied here. While the capture is installed,
    // messages are not passed on to the previous handler.
    QtWarningCapture() {
        captured().clear();
        previous_ = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
            if (type == QtWarningMsg || type == QtCriticalMsg) captured() << message;
        });
    }
    ~QtWarningCapture() { qInstallMessageHandler(previous_); }
    // qInstallMessageHandler takes a plain function pointer, so the handler cannot capture this.
    // The list is therefore a static shared by all instances, and a nested capture would empty the
    // outer one's list.
    static QStringList& captured() {
        static QStringList messages;
        return messages;
    }

private:
    QtMessageHandler previous_ = nullptr;
};

TEST_F(WebSocketManagerTest, AFailedLinkIsAbortedAndAHealthyOneClosedNormally) {
    pusher.setActivityTimeoutSeconds(60);
    config.pongTimeout = 30s;
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    QtWarningCapture warnings;

    // The server stops answering: the link is given up without a close frame.
    pusher.setAnswerPings(false);
    // 60 s of silence bring the ping and 30 s more the give-up. Pings stay unanswered for the rest
    // of the test, but the later steps advance only 2 s twice, far from the next ping.
    clock.advance(60s);
    ASSERT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:ping"), 1));
    clock.advance(30s);
    ASSERT_TRUE(waitUntil([&] { return pusher.closings().size() == 1; }));
    EXPECT_EQ(pusher.closings().last().toStdString(), "no close frame");

    // The server drops the link: nothing is written into the dead socket.
    clock.advance(2s);
    ASSERT_TRUE(pusher.waitForConnections(2));
    ASSERT_TRUE(waitUntil([&] { return manager->isConnected(); }));
    pusher.dropConnections();
    ASSERT_TRUE(waitUntil([&] { return manager->hasPendingReconnect(); }));
    ASSERT_TRUE(drainPostedEvents());  // the dropped socket is deleted: nothing can write into it later

    // A rebind leaves a healthy link: closed with 1000.
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return manager->isConnected(); }));
    // Taken just before the change of tenant, so the check relies only on one more closing,
    // however many the server's own drop has recorded.
    const qsizetype before = pusher.closings().size();
    session.set(snapshotOf(DeviceMode::unClaimed, QStringLiteral("globex")));
    ASSERT_TRUE(waitUntil([&] { return pusher.closings().size() == before + 1; }));
    EXPECT_EQ(pusher.closings().last().toStdString(), "1000 Normal closure");
    // Checked at the end so that it covers all three ways of losing a link: given up, dropped by
    // the server, and closed by a rebind.
    EXPECT_TRUE(QtWarningCapture::captured().isEmpty()) << QtWarningCapture::captured().join(u'\n').toStdString();
}

TEST_F(WebSocketManagerTest, AMessageOverOneMebibyteIsDroppedUnreadAndTheLinkRebuilt) {
    auto manager = startGreetedWithTaskHandler();
    const QList<QJsonObject>& tasks = taskBroadcasts;
    // Builds a task broadcast of exactly the given number of UTF-8 bytes, by padding a complete
    // frame inside its "data" text.
    auto broadcast = [](qsizetype size) {
        const QJsonObject data{{QStringLiteral("feature_type"), QStringLiteral("task-info")},
                               {QStringLiteral("pad"), QString()}};
        const QString empty = QString::fromUtf8(QJsonDocument(data).toJson(QJsonDocument::Compact));
        const QJsonObject frame{{QStringLiteral("event"), QString::fromLatin1(realtime_frames::kBroadcastNotification)},
                                {QStringLiteral("channel"), QStringLiteral("private-x")},
                                {QStringLiteral("data"), empty}};
        QString text = QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact));
        // "data" is JSON held in a JSON string, so the empty pad appears as two escaped quotes,
        // and two characters further on lies between them. Each p adds one byte: a 120-byte frame
        // and a size of 1,000 give 880 of them.
        text.insert(text.indexOf(QStringLiteral("\\\"\\\"")) + 2, QString(size - text.toUtf8().size(), u'p'));
        EXPECT_EQ(text.toUtf8().size(), size);
        return text;
    };

    // A message of exactly the limit still gets through, so the limit itself is allowed.
    pusher.sendToAll(broadcast(WebSocketManager::kMaxIncomingMessageBytes));
    ASSERT_TRUE(waitUntil([&] { return tasks.size() == 1; }));
    EXPECT_TRUE(manager->isConnected());

    pusher.sendToAll(broadcast(5 * 1024 * 1024));
    ASSERT_TRUE(waitUntil([&] { return !manager->isConnected(); }));
    // The count is still 1 from the first message, so the large one reached no handler before the
    // link went down.
    EXPECT_EQ(tasks.size(), 1);
    EXPECT_TRUE(manager->hasPendingReconnect());
    clock.advance(2s);
    ASSERT_TRUE(pusher.waitForConnections(2));
    EXPECT_TRUE(waitUntil([&] { return manager->isConnected(); }));
}

TEST_F(WebSocketManagerTest, ARefusedJoinIsTracedWithItsData) {
    auto manager = startManager(snapshotOf(DeviceMode::unClaimed));
    ASSERT_TRUE(waitUntil([&] { return manager->socketId().has_value(); }));
    // A process-wide switch that has to go back to false before the test ends. Between here and
    // there only EXPECT is used, so a failed check cannot return early and leave it on for later
    // tests.
    DevLog::enabled = true;
    bool seen = false;
    QObject::connect(manager.get(), &WebSocketManager::messageReceived, [&](const QJsonObject& frame) {
        seen = seen || realtime_frames::eventOf(frame) == QLatin1String(realtime_frames::kSubscriptionError);
    });
    StderrCapture capture;
    pusher.pushEvent(QString::fromLatin1(realtime_frames::kSubscriptionError), QStringLiteral("presence-tenant.acme"),
                     {{QStringLiteral("type"), QStringLiteral("AuthError")}, {QStringLiteral("status"), 403}});
    EXPECT_TRUE(waitUntil([&] { return seen; }));
    const QString traces = capture.finish();
    DevLog::enabled = false;
    // The status comes before the type although it was pushed after it, because QJsonObject keeps
    // its keys sorted.
    EXPECT_TRUE(traces.contains(QStringLiteral(
        "✕ JOIN FAILED channel=presence-tenant.acme data={\"status\":403,\"type\":\"AuthError\"}")))
        << traces.toStdString();
}

TEST_F(WebSocketManagerTest, NoTokenOrSignatureReachesTheLogsOrTraces) {
    LogCapture logs;
    // The tokens and all the answers below contain the word "secret", so one search for it covers
    // each of these sources.
    session.userToken = QStringLiteral("secret-user-token");
    session.locationToken = QStringLiteral("secret-location-token");
    // One channel authorised, one refused with a body that echoes a signature, one failing.
    http.setFallback([](const LoopbackHttpServer::Request& request) {
        const QString channel = formValue(request, QStringLiteral("channel_name"));
        if (channel.startsWith(QLatin1String("presence-tenant"))) return answer(200, "{\"auth\":\"test-key:secret-signature\"}");
        if (channel.startsWith(QLatin1String("presence-device"))) return answer(500, "{\"auth\":\"test-key:secret-leak\"}");
        return answer(401, "{\"message\":\"secret-unauthenticated\"}");
    });
    DevLog::enabled = true;
    StderrCapture capture;
    {
        // The inner block destroys the manager before the capture finishes, so traces written
        // during its shutdown are searched too.
        auto manager = startManager(snapshotOf(DeviceMode::store));
        // Of the three channels only the tenant's is signed, so just one subscribe frame can be
        // expected; the other two requests end in 500 and 401.
        EXPECT_TRUE(pusher.waitForFrames(QStringLiteral("pusher:subscribe"), 1));
        EXPECT_TRUE(http.waitForRequests(3));
        settle(*manager);
    }
    const QString traces = capture.finish();
    DevLog::enabled = false;

    EXPECT_TRUE(traces.contains(QStringLiteral("presence-device.acme")));  // the traces did run
    QStringList logged;
    // The message and the error text are joined, since a response body could turn up in either of
    // them.
    for (const LogMessage& record : logs.records) logged << record.message + record.error.value_or(QString());
    for (const QString& text : {traces, logged.join(QLatin1Char('\n'))})
        EXPECT_FALSE(text.contains(QStringLiteral("secret"))) << text.toStdString();
}

TEST(BroadcastAuthClientTest, TheAuthorisationUrlIsBuiltOnlyFromAHostLabel) {
    // The label "tenant" in the host is the placeholder that the tenant id replaces. The next
    // pattern also has a path, which is kept, and its trailing slash must not be doubled.
    const QString pattern = QStringLiteral("https://tenant.vanto.test");
    EXPECT_EQ(BroadcastAuthClient::authUrl(pattern, QStringLiteral("acme")),
              QUrl(QStringLiteral("https://acme.vanto.test/api/broadcasting/auth")));
    EXPECT_EQ(BroadcastAuthClient::authUrl(QStringLiteral("https://tenant.vanto.test/realtime/"), QStringLiteral("a-1")),
              QUrl(QStringLiteral("https://a-1.vanto.test/realtime/api/broadcasting/auth")));
    // Put into the pattern as they are, some of these would change the host: a # ends it and turns
    // the rest into a fragment, and an @ turns what stands before it into user information. The
    // call returns no URL instead of escaping them.
    for (const QString& bad : {QStringLiteral("evil.com#"), QStringLiteral("x@evil.com"), QStringLiteral("a b"),
                               QStringLiteral("-acme"), QString()})
        EXPECT_FALSE(BroadcastAuthClient::authUrl(pattern, bad).has_value()) << bad.toStdString();
    // Capitals are taken in lower case; a label Qt would send as another one is refused.
    EXPECT_EQ(BroadcastAuthClient::authUrl(pattern, QStringLiteral("ACME")),
              QUrl(QStringLiteral("https://acme.vanto.test/api/broadcasting/auth")));
    EXPECT_FALSE(BroadcastAuthClient::authUrl(QStringLiteral("https://tenant.vanto.com"), QStringLiteral("xn--vhvp")));
    // The fully encoded host is compared, so the label has to come out of QUrl exactly as it went
    // in. value_or turns a refusal into an empty host, which fails the comparison instead of
    // reading an empty optional.
    EXPECT_EQ(BroadcastAuthClient::authUrl(QStringLiteral("https://tenant.vanto.com"), QStringLiteral("xn--vhvpa"))
                  .value_or(QUrl())
                  .host(QUrl::FullyEncoded),
              QStringLiteral("xn--vhvpa.vanto.com"));
    // This pattern has the placeholder in its path, not in a host, and its scheme is file, so even
    // a good label yields no URL.
    EXPECT_FALSE(BroadcastAuthClient::authUrl(QStringLiteral("file:///tenant/x"), QStringLiteral("acme")).has_value());
    // Without the escapes the & would end the channel name and start another field. It becomes %26
    // and = becomes %3D, while dots and hyphens stay as they are.
    EXPECT_EQ(BroadcastAuthClient::formBody(QStringLiteral("1.2"), QStringLiteral("private-a&b=c")),
              QByteArray("socket_id=1.2&channel_name=private-a%26b%3Dc"));
}

}  // namespace
