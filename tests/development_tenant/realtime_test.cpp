/*
 * Runs a development tenant in the test process and checks its realtime side from both ends: the
 * HTTP endpoint that signs channel subscriptions and the Pusher socket server that verifies them.
 * A subscription starts with the server's greeting, whose socket id goes to the endpoint with a
 * channel and a token; the answer is then sent back over the same link. RawLink takes these steps
 * by hand, so a test can alter one of them, while Device lets the program's WebSocketManager take
 * them by itself. Both record incoming frames in lists, which the tests poll with waitUntil. The
 * last test needs no socket and checks which modules each account's access profile opens.
 */
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QWebSocket>
#include <gtest/gtest.h>
#include <thread>

#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/helpers/clock.h"
#include "core/services/realtime/broadcast_auth_client.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "support/await.h"
#include "support/development_tenant.h"
#include "support/fake_realtime_session.h"

using test_support::waitUntil;

namespace {

const QString kNotificationEvent = QString::fromLatin1(realtime_frames::kBroadcastNotification);

// Keeps the seeded data small, because gtest builds a new fixture, and with it a new tenant, for
// each test. No test below checks items, categories or customers.
DevelopmentTenant::Options smallTenant() {
    DevelopmentTenant::Options options;
    options.items = 20;
    options.categories = 2;
    options.customers = 5;
    return options;
}

// A bare Pusher client on the tenant's socket: the frames the server sends it.
class RawLink {
public:
    // The handler is connected before the socket opens, so the greeting is recorded like every
    // later text frame. The lambda holds a pointer to this object, which therefore has to stay
    // where it was built.
    explicit RawLink(const QString& url) {
        QObject::connect(&socket_, &QWebSocket::textMessageReceived, [this](const QString& text) {
            // Text that is not a JSON object is stored as an empty object, so it still counts in
            // frames.size().
            frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        socket_.open(QUrl(url));
    }

    // The socket id of the server's greeting; empty when none came.
    QString socketId() {
        // Waits for the greeting on the first call. Frames are kept, so a later call finds it
        // again.
        const std::optional<QJsonObject> greeting = waitFor(QString::fromLatin1(realtime_frames::kConnectionEstablished));
        return greeting ? realtime_frames::data(*greeting).value(QLatin1String("socket_id")).toString() : QString();
    }
    // Only sends the request; the server's answer has to be fetched with waitFor. Channel data is
    // left out for private and public channels and is passed on as signed for presence channels.
    void subscribe(const QString& auth, const QString& channel, const QJsonValue& channelData = {}) {
        socket_.sendTextMessage(realtime_frames::subscribe(auth, channel, channelData));
    }
    // Searches every frame since the link opened, so an answer that came before the call is found
    // too. The loop does not stop at a match: with several frames of the event, the latest is
    // returned. The result is empty when the wait ends without one.
    std::optional<QJsonObject> waitFor(const QString& event) {
        std::optional<QJsonObject> found;
        waitUntil([&] {
            for (const QJsonObject& frame : frames)
                if (realtime_frames::eventOf(frame) == event) found = frame;
            return found.has_value();
        });
        return found;
    }
    // A socket that has not begun to connect is in this state as well, so the result means "closed
    // by the server" only after a frame has been received.
    bool closed() const { return socket_.state() == QAbstractSocket::UnconnectedState; }

    // Declared before the socket, so it is destroyed after it and the handler still finds the list
    // while the socket is being torn down.
    QList<QJsonObject> frames;

private:
    QWebSocket socket_;
};

// A device's realtime socket: the program's manager over a session the test sets, and the
// notifications its dispatch received.
struct Device {
    Device(DevelopmentTenant& tenant, Clock& clock, AppSessionSnapshotPtr snapshot, QString userToken,
           QString locationToken, QString appUrl = {}) {
        // The session gets its tokens and snapshot first, and the handler and frame recorder are
        // attached before start(), so the manager begins with a complete session and its first
        // frames are recorded.
        session.userToken = std::move(userToken);
        session.locationToken = std::move(locationToken);
        session.set(std::move(snapshot));
        dispatch.registerHandler(QString::fromLatin1(realtime_feature::notifications),
                                 [this](const QJsonObject& message) { notifications.append(message); });
        WebSocketManagerConfig config;
        config.socketUrl = tenant.socketUrl();
        // An empty appUrl means the tenant's own server. Another address sends the channel
        // authorisations there while the socket still goes to the tenant, which is how a test
        // supplies wrongly signed answers.
        config.appUrlPattern = appUrl.isEmpty() ? tenant.server().baseUrl() : appUrl;
        config.channels = RealtimeChannelPatterns::fromEnv();
        manager = std::make_unique<WebSocketManager>(session, dispatch, clock, config);
        QObject::connect(manager.get(), &WebSocketManager::messageReceived,
                         [this](const QJsonObject& frame) { frames.append(frame); });
        manager->start();
    }
    // Counts the frames the manager has reported so far. It does not wait, so a test wraps it in
    // waitUntil when the frames may still be on their way.
    int framesOf(const QString& event) const {
        int count = 0;
        for (const QJsonObject& frame : frames) count += realtime_frames::eventOf(frame) == event ? 1 : 0;
        return count;
    }

    FakeRealtimeSession session;
    WebSocketNotificationService dispatch;
    // Built in the constructor body, once the config is filled in. As it is declared after session
    // and dispatch, it is destroyed before them.
    std::unique_ptr<WebSocketManager> manager;
    QList<QJsonObject> notifications;
    QList<QJsonObject> frames;
};

// Every test starts with its own tenant, so subscriber counts, sent broadcasts and recorded
// requests begin afresh. Devices and links are locals of the test bodies and are gone before the
// tenant is.
class DevelopmentTenantRealtimeTest : public ::testing::Test {
protected:
    // The tenant's JSON answer to a request (a POST when a body is given).
    QJsonObject call(const QString& path, const QString& token, std::optional<QJsonObject> body = std::nullopt) {
        // Declared before the reply, so the reply is deleted first, while its manager still
        // exists.
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(tenant.server().baseUrl() + path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        // An empty token sends no Authorization header at all, which is what signIn relies on.
        if (!token.isEmpty()) request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        std::unique_ptr<QNetworkReply> reply(body ? network.post(request, QJsonDocument(*body).toJson()) : network.get(request));
        waitUntil([&] { return reply->isFinished(); });
        // The HTTP status is not looked at. A body that is not a JSON object gives an empty
        // object, so a caller sees a failure only as missing fields.
        return QJsonDocument::fromJson(reply->readAll()).object();
    }
    // A user token of the account, from the tenant's sign-in.
    QString signIn(const DevelopmentTenant::Account& account) {
        const QJsonObject credentials{{"email", account.email}, {"password", account.password}};
        // The token is empty when the answer carries none, so a refused sign-in has to be noticed
        // by the caller.
        return call(QStringLiteral("/api/auth/login"), QString(), credentials).value(QLatin1String("token")).toString();
    }

    // Blocks until the endpoint has answered, so status, kind and body can be read at once. The
    // signature holds for this channel and socket id only; each link needs a call of its own.
    BroadcastAuthResult authorize(const QString& channel, const QString& socketId, const QString& token) {
        const std::optional<QUrl> url = BroadcastAuthClient::authUrl(tenant.server().baseUrl(), QStringLiteral("demo"));
        return test_support::await(auth.authorize(*url, channel, socketId, token));
    }

    static AppSessionSnapshotPtr storeDevice() {
        return FakeRealtimeSession::snapshotOf(DeviceMode::store, QStringLiteral("demo"), 5,
                                               static_cast<int>(DevelopmentTenant::administrator().userId));
    }
    // The same id is given in both places, so the device's notification channel is that user's:
    // the driver's id 8 leads to private-notify.demo.8. The id has to fit an int.
    static AppSessionSnapshotPtr personalDevice(qint64 userId) {
        return FakeRealtimeSession::snapshotOf(DeviceMode::personal, QStringLiteral("demo"), static_cast<int>(userId),
                                               static_cast<int>(userId));
    }
    // Covers every request since the tenant started, including those made through authorize(). A
    // test that wants the requests of one device takes the count first and compares the
    // difference.
    int authRequests() {
        int count = 0;
        for (const auto& request : tenant.server().requests())
            count += request.path == QLatin1String("/api/broadcasting/auth") ? 1 : 0;
        return count;
    }

    DevelopmentTenant tenant{smallTenant()};
    ManualClock clock;
    // Declared after the clock, because its initialiser uses it.
    BroadcastAuthClient auth{clock};
};

// Five subscriptions are expected, three of the store device and two of the personal one. Each
// device holds just one kind of token, the other being empty, so it can only have joined with its
// own.
TEST_F(DevelopmentTenantRealtimeTest, DevicesJoinTheirChannelsAndABroadcastFromAnotherThreadReachesOnlyItsSubscribers) {
    PusherTestServer& realtime = tenant.realtime();
    const qint64 employeeId = DevelopmentTenant::employee().userId;
    Device store(tenant, clock, storeDevice(), QString(), tenant.issueLocationToken());
    Device personal(tenant, clock, personalDevice(employeeId), signIn(DevelopmentTenant::employee()), QString());

    // The store device: the tenant's and the device's presence with the location token, and its
    // user's notifications; the personal device: the user presence and its own notifications.
    const QString storeNotify = QStringLiteral("private-notify.demo.5");
    const QString personalNotify = QStringLiteral("private-notify.demo.%1").arg(employeeId);
    // The broadcasts must wait for this: a message sent before a channel has its subscriber would
    // reach nobody. Each count is exactly 1 because the presence-tenant and presence-device
    // channels belong to the store device here and presence-user to the personal one.
    ASSERT_TRUE(waitUntil([&] {
        return realtime.subscribers(QStringLiteral("presence-tenant.demo")) == 1 &&
               realtime.subscribers(QStringLiteral("presence-device.demo")) == 1 && realtime.subscribers(storeNotify) == 1 &&
               realtime.subscribers(QStringLiteral("presence-user.demo")) == 1 && realtime.subscribers(personalNotify) == 1;
    }));
    EXPECT_TRUE(store.manager->isConnected());
    // A sum of zero shows that none of the subscriptions was refused along the way.
    EXPECT_EQ(store.framesOf(QStringLiteral("pusher:error")) + personal.framesOf(QStringLiteral("pusher:error")), 0);

    // Sent from a thread of its own, as the tenant's request handlers do.
    const QJsonObject forEmployee{{"feature_type", "notifications"}, {"id", "n-1"}};
    const QJsonObject forStore{{"feature_type", "notifications"}, {"id", "n-2"}};
    std::thread sender([&] {
        tenant.broadcast(personalNotify, kNotificationEvent, forEmployee);
        tenant.broadcast(storeNotify, kNotificationEvent, forStore);
    });
    // join() blocks the test thread, so broadcast() must return without needing this thread's
    // event loop. The devices read their frames in the wait that follows.
    sender.join();

    // One message each, and the checks below tell which: n-1 for the employee and n-2 for the
    // store. A message delivered to both devices would show up as a second entry or as the wrong
    // content.
    ASSERT_TRUE(waitUntil([&] { return personal.notifications.size() == 1 && store.notifications.size() == 1; }));
    // The handler receives the whole frame, so the payload is unpacked with dataText while the
    // channel is read from the top level.
    EXPECT_EQ(realtime_frames::dataText(personal.notifications.front()), forEmployee);
    EXPECT_EQ(personal.notifications.front().value(QLatin1String("channel")).toString(), personalNotify);
    EXPECT_EQ(realtime_frames::dataText(store.notifications.front()), forStore);
    EXPECT_EQ(tenant.broadcastsSent(), 2);
}

// The device talks to the tenant's socket but gets its authorisations from a second server. That
// server uses the tenant's real key, so the secret is what differs in the signature.
TEST_F(DevelopmentTenantRealtimeTest, ASubscriptionSignedWithAnotherSecretIsRefused) {
    // An authorisation endpoint that answers every channel, signed with the wrong secret.
    LoopbackHttpServer forger;
    // The fallback answers whatever path is asked for. It reads socket_id and channel_name from
    // the form body, so each signature is made for the right link and channel.
    forger.setFallback([](const LoopbackHttpServer::Request& request) {
        const QUrlQuery form(QString::fromUtf8(request.body));
        LoopbackHttpServer::Response response;
        response.body = QJsonDocument(QJsonObject{{"auth", PusherTestServer::signature(
                                                               DevelopmentTenant::socketKey(), "not-the-secret",
                                                               form.queryItemValue(QStringLiteral("socket_id")),
                                                               form.queryItemValue(QStringLiteral("channel_name")))}})
                            .toJson(QJsonDocument::Compact);
        return response;
    });
    Device store(tenant, clock, storeDevice(), QString(), tenant.issueLocationToken(), forger.baseUrl());

    // One error for each channel the store device asks for: the tenant presence, the device
    // presence and its notifications. Waiting for all three makes the zero counts below
    // meaningful, since no answer is outstanding.
    ASSERT_TRUE(waitUntil([&] { return store.framesOf(QStringLiteral("pusher:error")) == 3; }));
    EXPECT_EQ(store.framesOf(QString::fromLatin1(realtime_frames::kInternalSubscriptionSucceeded)), 0);
    for (const QString& channel : {QStringLiteral("presence-tenant.demo"), QStringLiteral("presence-device.demo"),
                                  QStringLiteral("private-notify.demo.5")}) {
        EXPECT_EQ(tenant.realtime().subscribers(channel), 0) << channel.toStdString();
        // A refused link must not be reached by a broadcast either, so publishing has to report 0
        // receivers.
        EXPECT_EQ(tenant.realtime().publish(channel, kNotificationEvent, {{"feature_type", "notifications"}}), 0);
    }
    EXPECT_TRUE(store.manager->isConnected());  // the refusal leaves the link open
}

// Each case gets a genuine authorisation for its own new link and then sends it unchanged or with
// one part altered. The server must answer an unaltered one with a confirmation and an altered one
// with an error.
TEST_F(DevelopmentTenantRealtimeTest, TheServerAcceptsOnlyTheSignatureOfItsOwnLinkChannelAndData) {
    const QString location = tenant.issueLocationToken();
    struct Case {
        const char* name;
        // The channel that gets authorised. The one subscribed to is chosen by send and may
        // differ, as in the case that signs for demo.5 and asks for demo.9.
        QString channel;
        // The subscription sent: from a genuine authorisation of `channel` for this link.
        std::function<void(RawLink&, const QString& socketId, const BroadcastAuthResult& genuine)> send;
        bool accepted;
    };
    // Returns a sender that subscribes to the given channel with the genuine signature. The
    // channel is captured by value because the sender is called long after the reference parameter
    // has gone.
    const auto asSigned = [](const QString& channel) {
        return [channel](RawLink& link, const QString&, const BroadcastAuthResult& genuine) {
            link.subscribe(genuine.body.value("auth").toString(), channel, genuine.body.value("channel_data"));
        };
    };
    const QString notify = QStringLiteral("private-notify.demo.5");
    const QString device = QStringLiteral("presence-device.demo");
    const std::vector<Case> cases{
        {"a private channel as signed", notify, asSigned(notify), true},
        {"a presence channel as signed", device, asSigned(device), true},
        {"a public channel needs no signature", notify,
         [](RawLink& link, const QString&, const BroadcastAuthResult&) { link.subscribe({}, QStringLiteral("orders")); }, true},
        {"another channel's signature", notify, asSigned(QStringLiteral("private-notify.demo.9")), false},
        {"another link's signature", notify,
         [&](RawLink& link, const QString&, const BroadcastAuthResult&) {
             // Asks for a second authorisation under socket id 1.2, which is not this link's. The
             // channel and token are right, so the link is the only thing that does not match.
             link.subscribe(authorize(notify, QStringLiteral("1.2"), location).body.value("auth").toString(), notify);
         },
         false},
        {"another application's key", notify,
         [&](RawLink& link, const QString&, const BroadcastAuthResult& genuine) {
             // section(':', 1) keeps what follows the first colon, so "key:abc" becomes
             // "other-key:abc": the signature stays genuine and the key in front of it changes.
             link.subscribe(QStringLiteral("other-key:") + genuine.body.value("auth").toString().section(u':', 1), notify);
         },
         false},
        {"presence data changed after signing", device,
         [&](RawLink& link, const QString&, const BroadcastAuthResult& genuine) {
             // The channel data is JSON carried as text, so the member can be swapped by plain
             // replacement. The auth value is sent as it was signed for location-7.
             QString data = genuine.body.value("channel_data").toString();
             link.subscribe(genuine.body.value("auth").toString(), device, data.replace(QStringLiteral("location-7"), QStringLiteral("5")));
         },
         false},
        {"no signature", notify, [&](RawLink& link, const QString&, const BroadcastAuthResult&) { link.subscribe({}, notify); },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RawLink link(tenant.socketUrl());
        // The greeting has to come first, because the authorisation is made for the socket id it
        // carries.
        const QString socketId = link.socketId();
        ASSERT_FALSE(socketId.isEmpty());
        const BroadcastAuthResult genuine = authorize(c.channel, socketId, location);
        // Required for the refused cases too: it shows that the endpoint agreed and that the
        // refusal comes from the socket server.
        ASSERT_EQ(genuine.kind, BroadcastAuthResult::Kind::authorized);
        c.send(link, socketId, genuine);
        const QString answer = c.accepted ? QString::fromLatin1(realtime_frames::kInternalSubscriptionSucceeded)
                                          : QStringLiteral("pusher:error");
        ASSERT_TRUE(link.waitFor(answer).has_value());
        // Waiting for the expected answer does not exclude the other one. The count does, for the
        // frames received so far: one confirmation when accepted, none when refused.
        int succeeded = 0;
        for (const QJsonObject& frame : link.frames)
            succeeded += realtime_frames::eventOf(frame) == QLatin1String(realtime_frames::kInternalSubscriptionSucceeded);
        EXPECT_EQ(succeeded, c.accepted ? 1 : 0);
    }

    // The presence confirmation names the members on the channel.
    RawLink member(tenant.socketUrl());
    const BroadcastAuthResult genuine = authorize(device, member.socketId(), location);
    member.subscribe(genuine.body.value("auth").toString(), device, genuine.body.value("channel_data"));
    const std::optional<QJsonObject> joined = member.waitFor(QString::fromLatin1(realtime_frames::kInternalSubscriptionSucceeded));
    ASSERT_TRUE(joined.has_value());
    // The array is compared whole, so the location token's member must be the one id listed. The
    // links of the cases above were destroyed at the end of their loop passes.
    EXPECT_EQ(realtime_frames::data(*joined).value("presence").toObject().value("ids").toArray(), QJsonArray{"location-7"});
}

// The address is put together by hand because socketUrl() leads to the tenant's own application.
// The link has to get an error, then be closed.
TEST_F(DevelopmentTenantRealtimeTest, ALinkToAnotherApplicationKeyIsRefusedAndClosed) {
    RawLink link(QStringLiteral("ws://127.0.0.1:%1/app/other-key").arg(tenant.socketPort()));
    const std::optional<QJsonObject> error = link.waitFor(QStringLiteral("pusher:error"));
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(realtime_frames::data(*error).value("code").toInt(), 4001);
    EXPECT_TRUE(waitUntil([&] { return link.closed(); }));
    // Counted after the link has closed, when no further frame can arrive: the error is the one
    // frame the server sent.
    EXPECT_EQ(link.frames.size(), 1);  // no greeting
}

// Asks the endpoint directly for a table of tokens and channels, then shows with a real device
// what a refusal means for the program. The employee is user 9 and the driver user 8, which is why
// the same channel is granted to one and refused to the other.
TEST_F(DevelopmentTenantRealtimeTest, EachCallerIsAuthorisedOnlyForTheChannelsItMayJoin) {
    const QString location = tenant.issueLocationToken();
    const QString employee = signIn(DevelopmentTenant::employee());
    const QString driver = signIn(DevelopmentTenant::driver());
    ASSERT_FALSE(employee.isEmpty());
    struct Case {
        QString token;
        QString channel;
        int status;
        QJsonValue member;  // the presence member's user_id; null on a private channel
    };
    const std::vector<Case> cases{
        {employee, "private-notify.demo.9", 200, {}},
        {employee, "presence-user.demo", 200, 9},
        {employee, "presence-tenant.demo", 200, 9},
        {employee, "private-notify.demo.8", 403, {}},  // another user's notifications
        {employee, "presence-device.demo", 403, {}},   // a device's channel
        {driver, "private-notify.demo.8", 200, {}},
        {location, "presence-device.demo", 200, "location-7"},
        {location, "presence-tenant.demo", 200, "location-7"},
        {location, "private-notify.demo.6", 200, {}},  // the store device serves the tenant's people
        {location, "presence-user.demo", 403, {}},     // a user's own channel
        {location, "private-notify.demo.77", 403, {}},  // nobody of this tenant
        {location, "private-notify.acme.5", 403, {}},   // another tenant
        {location, "private-orders.demo", 403, {}},
        {"user-unknown", "private-notify.demo.9", 401, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.channel + QStringLiteral(" with ") + c.token.left(5)).toStdString());
        // The endpoint signs for a well-formed socket id without a link behind it, so one made-up
        // id serves every case. A malformed id is tried after the loop and gives 422.
        const BroadcastAuthResult result = authorize(c.channel, QStringLiteral("1234.5678"), c.token);
        EXPECT_EQ(result.status, c.status);
        if (c.status != 200) continue;
        EXPECT_EQ(result.body.contains(QLatin1String("channel_data")), !c.member.isNull());  // presence channels only
        if (c.member.isNull()) continue;
        // The channel data is a string that holds JSON and needs a second parse. The comparison
        // below also tells types apart: a user is the number 9, a location the string
        // "location-7".
        const QJsonObject member = QJsonDocument::fromJson(result.body.value("channel_data").toString().toUtf8()).object();
        EXPECT_EQ(member.value("user_id"), c.member);
    }
    EXPECT_EQ(authorize(QStringLiteral("private-notify.demo.9"), QStringLiteral("not-a-socket"), employee).status, 422);

    // The program's socket on a personal device whose socket user is someone else's: that user's
    // notifications are refused, the user presence is joined.
    const int asked = authRequests();
    // The snapshot is the driver's, user 8, but the token is the employee's, user 9. The manager
    // therefore asks for demo.8 with a token that may only have demo.9.
    Device mismatched(tenant, clock, personalDevice(DevelopmentTenant::driver().userId), employee, QString());
    ASSERT_TRUE(waitUntil([&] { return tenant.realtime().subscribers(QStringLiteral("presence-user.demo")) == 1; }));
    // Both authorisations answered: only the keep-alive timer is left.
    ASSERT_TRUE(waitUntil([&] { return authRequests() == asked + 2 && clock.pendingTimers() == 1; }));
    // Checked only after both answers are in; a subscription still waiting for its authorisation
    // would look just like a refused one.
    EXPECT_FALSE(mismatched.manager->subscribedChannels().contains(QStringLiteral("private-notify.demo.8")));
    EXPECT_EQ(tenant.realtime().subscribers(QStringLiteral("private-notify.demo.8")), 0);
}

// What the landing offers a device in this mode whose active tenant has the access profile the
// tenant answered to the token: its module table, store modules first.
QStringList landingModules(const QJsonObject& profile, DeviceMode mode) {
    // Reads the answer with the program's own parser and asks the program's own snapshot, so the
    // test covers the way from the tenant's JSON to the landing. Nothing is decided here but the
    // order of the names.
    const PermissionsPayload payload = PermissionsPayload::fromJson(profile);
    TenantEntity tenant;
    tenant.id = QStringLiteral("demo");
    // A profile without permissions counts as one with an empty list.
    tenant.permissions = payload.permissions.value_or(QStringList{});
    tenant.solutions = payload.solutions;
    tenant.functionType = payload.functionTypeOption;
    AppSessionSnapshot snapshot;
    snapshot.deviceMode = mode;
    snapshot.tenants = {tenant};
    // The tenant is set as active as well as listed, since the access checks are about the active
    // tenant.
    snapshot.activeTenant = tenant;
    QStringList modules;
    if (mode == DeviceMode::store) {
        if (snapshot.canAccessOrdersManagement()) modules << QStringLiteral("orders");
        if (snapshot.canAccessPos()) modules << QStringLiteral("pos");
    } else {
        // This branch serves personal and locationPersonal alike. The lists are compared in order,
        // so an account with inventory and tasks must be expected as exactly that sequence.
        if (snapshot.canAccessOrderDelivery()) modules << QStringLiteral("delivery");
        if (snapshot.canAccessInventoryTab()) modules << QStringLiteral("inventory");
        if (snapshot.canAccessTasks()) modules << QStringLiteral("tasks");
    }
    return modules;
}

// The location token is checked in store mode, the four accounts in the two personal modes. An
// expected list also names what must stay closed: the driver gets delivery and neither inventory
// nor tasks.
TEST_F(DevelopmentTenantRealtimeTest, EachAccountsAccessProfileOpensItsModulesOnTheLanding) {
    const QString permissions = QStringLiteral("/api/user-permissions-v2");
    EXPECT_EQ(landingModules(call(permissions, tenant.issueLocationToken()), DeviceMode::store),
              (QStringList{"orders", "pos"}));
    const struct {
        DevelopmentTenant::Account account;
        QStringList personal;
    } cases[]{
        {DevelopmentTenant::administrator(), {"inventory", "tasks"}},
        {DevelopmentTenant::cashier(), {"tasks"}},
        {DevelopmentTenant::driver(), {"delivery"}},
        {DevelopmentTenant::employee(), {"tasks"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.account.email.toStdString());
        // Fetched once for each account and used for both modes, so a difference between them can
        // come only from the mode.
        const QJsonObject profile = call(permissions, signIn(c.account));
        EXPECT_EQ(landingModules(profile, DeviceMode::personal), c.personal);
        EXPECT_EQ(landingModules(profile, DeviceMode::locationPersonal), c.personal);
    }
}

}  // namespace
