/*
 * Keeps one web socket open for the current tenant and runs the channel protocol over it. A
 * session snapshot yields the tenant and user ids; the socket opens, the server's greeting brings
 * a socket id, and with that each eligible channel is authorised by a coroutine and then
 * subscribed. Incoming text refreshes the keep-alive, is routed by event name and is then
 * published. Every way of dropping a link goes through cleanupChannel, which raises link_ so that
 * coroutines still waiting for an answer give up. Losses then schedule a reconnect, while an
 * identity change or a refused device does not.
 */
#include "core/services/realtime/web_socket_manager.h"

#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <QWebSocket>
#include <algorithm>

#include "core/env/env.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/helpers/json_read.h"
#include "core/networking/tenant_host.h"
#include "core/services/logging/dev_log.h"
#include "core/services/logging/logger_logging.h"
#include "core/services/realtime/broadcast_auth_client.h"
#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_notification_service.h"

namespace {

const DevChannelLog& trace() {
    static const DevChannelLog channel = DevLog::channel(QStringLiteral("realtime"));
    return channel;
}

}  // namespace

// Only the addresses and channel patterns come from the environment; the time-outs and the empty
// network factory keep the defaults of the struct.
WebSocketManagerConfig WebSocketManagerConfig::fromEnv() {
    WebSocketManagerConfig config;
    config.socketUrl = Env::wsUrl();
    config.appUrlPattern = Env::wsAppUrl();
    config.channels = RealtimeChannelPatterns::fromEnv();
    return config;
}

// The initialisers read config_, not config, because the parameter has already been moved from.
// This relies on config_ being declared before auth_ and activityTimeout_ in the class. Nothing
// connects until start().
WebSocketManager::WebSocketManager(RealtimeSession& session, WebSocketNotificationService& dispatch, Clock& clock,
                                   WebSocketManagerConfig config, QObject* parent)
    : QObject(parent),
      session_(session),
      dispatch_(dispatch),
      clock_(clock),
      config_(std::move(config)),
      auth_(new BroadcastAuthClient(clock, config_.authTimeout, this, config_.network ? config_.network() : nullptr)),
      activityTimeout_(config_.defaultActivityTimeout) {}

WebSocketManager::~WebSocketManager() {
    blockSignals(true);  // no state announcements from a half-destroyed manager
    disconnect(&session_, nullptr, this, nullptr);
    // cleanupChannel leaves this timer alone, so it is cleared separately.
    reconnectTimer_.reset();
    cleanupChannel();
}

QUrl WebSocketManager::connectionUrl(const QString& socketUrl) {
    QUrl url(socketUrl);
    QUrlQuery query(url);
    // A configured URL that already names a protocol is taken as complete and returned unchanged,
    // without client or version. Otherwise the three items are appended after whatever query is
    // there.
    if (!query.hasQueryItem(QStringLiteral("protocol"))) {
        query.addQueryItem(QStringLiteral("protocol"), QStringLiteral("7"));
        query.addQueryItem(QStringLiteral("client"), QStringLiteral("vanto-dudedev"));
        query.addQueryItem(QStringLiteral("version"), QStringLiteral(VANTO_VERSION));
        url.setQuery(query);
    }
    return url;
}

void WebSocketManager::start() {
    if (started_) return;
    started_ = true;
    // The identity is read before the signal is connected, so onSnapshot has something to compare
    // with. Without a tenant no socket opens here; a later snapshot that brings one goes through
    // rebind.
    applyIdentity(session_.snapshot());
    connect(&session_, &RealtimeSession::snapshotChanged, this, &WebSocketManager::onSnapshot);
    if (tenantId_) initWebSocketConnection();
}

// Only a change of tenant or socket user replaces the link. A change of device binding or device
// mode alone leaves the current subscriptions as they are and counts at the next greeting, where
// the channels are chosen.
void WebSocketManager::onSnapshot(AppSessionSnapshotPtr snapshot) {
    const auto tenant = realtime_channels::tenantId(snapshot.get());
    const auto user = realtime_channels::socketUserId(snapshot.get());
    if (tenant != tenantId_ || user != socketUserId_) {
        rebind(std::move(snapshot));
    } else {
        snapshot_ = std::move(snapshot);  // same identity: keep the newest snapshot for the channel choice
    }
}

void WebSocketManager::applyIdentity(AppSessionSnapshotPtr snapshot) {
    snapshot_ = std::move(snapshot);
    if (snapshot_ && snapshot_->activeTenant && !isValidTenantLabel(snapshot_->activeTenant->id))
        LoggerLogging::root().warning(
            QStringLiteral("Realtime: the active tenant id is not a valid host label; no connection is opened."));
    tenantId_ = realtime_channels::tenantId(snapshot_.get());
    socketUserId_ = realtime_channels::socketUserId(snapshot_.get());
    if (tenantId_) {
        // A URL that cannot be built does not stop the socket from connecting;
        // authenticateAndSubscribe then skips the channels.
        authUrl_ = BroadcastAuthClient::authUrl(config_.appUrlPattern, *tenantId_);
        if (!authUrl_)
            LoggerLogging::root().warning(QStringLiteral("Realtime: the realtime application URL is not a valid URL."));
    }
}

// The old link goes before the new identity is applied, so authorisations begun for the former
// tenant are dropped by their link number. cleanupChannel also lowers both flags, without which
// initWebSocketConnection would return at once.
void WebSocketManager::rebind(AppSessionSnapshotPtr snapshot) {
    reconnectTimer_.reset();
    attempt_ = 0;
    cleanupChannel();
    lost_.clear();
    socketId_.reset();
    applyIdentity(std::move(snapshot));
    if (tenantId_) initWebSocketConnection();
}

void WebSocketManager::setFlags(bool connected, bool connecting) {
    if (connected == connected_ && connecting == connecting_) return;
    // Both flags are stored before the signal, so a slot never sees one new and one old value.
    connected_ = connected;
    connecting_ = connecting;
    Q_EMIT connectionChanged();
}

void WebSocketManager::initWebSocketConnection() {
    if (connected_ || connecting_) return;
    ++link_;
    auto* socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncomingMessageBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxIncomingMessageBytes);
    socket_ = socket;
    connect(socket, &QWebSocket::connected, this, &WebSocketManager::onOpened);
    connect(socket, &QWebSocket::disconnected, this, &WebSocketManager::onLost);
    // A failing socket may report both an error and a disconnect. The first one does the work,
    // since cleanupChannel disconnects the socket's signals and clears socket_.
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this](QAbstractSocket::SocketError) { onLost(); });
    connect(socket, &QWebSocket::textMessageReceived, this, &WebSocketManager::handleText);
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this](const QByteArray&) { noteActivity(); });
    connectTimer_ = clock_.singleShot(config_.connectTimeout, [this] {
        trace()(QStringLiteral("connect timed out"));
        onLost();
    });
    // Set before open(), because a failure reported from inside that call lowers the flags through
    // onLost; raising them afterwards would leave the manager connecting with no socket.
    setFlags(false, true);
    socket->open(connectionUrl(config_.socketUrl));
}

void WebSocketManager::onOpened() {
    connectTimer_.reset();
    // An opened socket ends the run of failures, so the next loss waits 2 seconds again. Channels
    // still wait for the server's greeting.
    attempt_ = 0;
    setFlags(true, false);
    activityTimeout_ = config_.defaultActivityTimeout;
    armKeepAlive();
}

void WebSocketManager::onLost() {
    if (!socket_ && !connected_ && !connecting_) return;  // already handled
    // Must come before scheduleReconnect, which does nothing while a flag is still set.
    cleanupChannel(Link::failed);
    scheduleReconnect();
}

void WebSocketManager::scheduleReconnect() {
    if (connected_ || connecting_) return;
    // The first loss gives attempt 1 and 2 seconds, the sixth in a row 12 seconds; a seventh is
    // clamped to 6 and waits 12 again.
    attempt_ = std::clamp(attempt_ + 1, 1, kMaxReconnectAttempt);
    const std::chrono::seconds delay(2 * attempt_);
    trace()(QStringLiteral("reconnect in %1 s (attempt %2)").arg(delay.count()).arg(attempt_));
    reconnectTimer_ = clock_.singleShot(delay, [this] {
        // Cleared first, so hasPendingReconnect() no longer reports a wait once the attempt
        // begins.
        reconnectTimer_.reset();
        initWebSocketConnection();
    });
}

// Leaves reconnectTimer_ untouched: callers that want no reconnect clear it themselves, and
// callers that want one call scheduleReconnect afterwards.
void WebSocketManager::cleanupChannel(Link link) {
    ++link_;  // authorisations still running belong to the link being closed
    connectTimer_.reset();
    activityTimer_.reset();
    pongTimer_.reset();
    if (QWebSocket* socket = socket_.data()) {
        // The socket is forgotten and its signals cut before it is closed, because abort() or
        // close() can emit disconnected, which would re-enter onLost and schedule an unwanted
        // reconnect.
        socket_.clear();
        disconnect(socket, nullptr, this, nullptr);
        if (link == Link::failed) socket->abort();
        else if (socket->state() != QAbstractSocket::UnconnectedState)
            socket->close(QWebSocketProtocol::CloseCodeNormal, QStringLiteral("Normal closure"));
        // Deferred, since this can run inside a slot called by this very socket.
        socket->deleteLater();
    }
    // Added to, not replaced: if A and B were joined, the link fails, only A rejoins and the link
    // fails again, lost_ holds B and regains A, so both are still announced when they return.
    if (link == Link::failed) lost_.unite(joined_);
    joined_.clear();
    subscribed_.clear();
    setFlags(false, false);
}

void WebSocketManager::sendFrame(const QString& text) {
    if (socket_ && connected_) socket_->sendTextMessage(text);
}

// Any incoming message, even text that does not decode, proves the link alive and stands for the
// awaited pong.
void WebSocketManager::noteActivity() {
    pongTimer_.reset();
    armKeepAlive();
}

// After a silence of the activity time-out, ping; without an answer in time, reconnect.
void WebSocketManager::armKeepAlive() {
    if (!connected_) return;
    // Assigning replaces the running timer, so silence is measured from the latest activity. With
    // the defaults a dead link is pinged after 120 seconds and given up 30 seconds later, at 150.
    activityTimer_ = clock_.singleShot(activityTimeout_, [this] {
        if (!connected_) return;
        sendFrame(realtime_frames::ping());
        pongTimer_ = clock_.singleShot(config_.pongTimeout, [this] {
            trace()(QStringLiteral("no pong in time, reconnecting"));
            onLost();
        });
    });
}

void WebSocketManager::handleText(const QString& text) {
    noteActivity();
    const std::optional<QJsonObject> decoded = realtime_frames::decode(text);
    if (!decoded) return;
    const QJsonObject& frame = *decoded;
    const QString event = realtime_frames::eventOf(frame);
    // The handlers below run foreign code directly, and that code may delete this manager; the
    // guard is checked before members are touched again.
    QPointer<WebSocketManager> self(this);

    if (event == QLatin1String(realtime_frames::kBroadcastNotification)) {
        dispatch_.handleNotification(frame);
    } else if (event == QLatin1String(realtime_frames::kConnectionEstablished)) {
        onConnectionEstablished(frame);
    } else if (event == QLatin1String(realtime_frames::kPing)) {
        sendFrame(realtime_frames::pong());
    } else if (event == QLatin1String(realtime_frames::kSubscriptionSucceeded) ||
               event == QLatin1String(realtime_frames::kInternalSubscriptionSucceeded)) {
        const QString channel = frame.value(QLatin1String("channel")).toString();
        trace()(QStringLiteral("✓ JOINED channel=") + channel);
        onJoined(channel);
    } else if (event == QLatin1String(realtime_frames::kSubscriptionError) ||
               event == QLatin1String(realtime_frames::kInternalSubscriptionError)) {
        trace()(QStringLiteral("✕ JOIN FAILED channel=") + frame.value(QLatin1String("channel")).toString() +
                QStringLiteral(" data=") + json_read::text(frame.value(QLatin1String("data"))));
    }
    if (!self) return;
    // Stored before the signal, so a slot that calls lastMessage() gets the frame it was just told
    // about.
    lastMessage_ = frame;
    Q_EMIT messageReceived(frame);
}

void WebSocketManager::onJoined(const QString& channel) {
    if (!subscribed_.contains(channel) || joined_.contains(channel)) return;  // not asked for on this link
    joined_.insert(channel);
    // Removing the entry makes the announcement happen once per loss. On a first join lost_ does
    // not hold the channel, so nothing is emitted.
    if (!lost_.remove(channel)) return;
    QPointer<WebSocketManager> self(this);
    Q_EMIT channelResubscribed(channel);
    // A slot of the signal may have deleted the manager or rebound it to a session without a
    // tenant.
    if (!self || !tenantId_) return;
    if (channel == realtime_channels::names(config_.channels, *tenantId_, socketUserId_).notification)
        Q_EMIT linkRestored();
}

void WebSocketManager::onConnectionEstablished(const QJsonObject& frame) {
    const QJsonObject data = realtime_frames::data(frame);
    const QString socketId = data.value(QLatin1String("socket_id")).toString();
    if (socketId.isEmpty()) return;
    socketId_ = socketId;
    // toInt() yields 0 for a missing or non-integer value, which keeps the default.
    const int activity = data.value(QLatin1String("activity_timeout")).toInt();
    if (activity > 0) {
        activityTimeout_ = std::chrono::seconds(activity);
        // handleText already armed the timer with the old time-out for this same frame, so it is
        // armed again with the new one.
        armKeepAlive();
    }
    if (!tenantId_) return;

    const auto names = realtime_channels::names(config_.channels, *tenantId_, socketUserId_);
    const bool bound = snapshot_ && snapshot_->isDeviceBound();
    const bool personal = snapshot_ && snapshot_->deviceMode == DeviceMode::personal;
    const bool store = snapshot_ && snapshot_->deviceMode == DeviceMode::store;
    // The four authorisations run independently, and one that is skipped or fails does not hold up
    // the others. The two critical ones need a bound device and use the location token; a refusal
    // there unbinds the device.
    detached(authenticateAndSubscribe(names.presence, bound, RealtimeTokenKind::location, true));
    detached(authenticateAndSubscribe(names.devicePresence, bound, RealtimeTokenKind::location, true));
    detached(authenticateAndSubscribe(names.userPresence, personal, RealtimeTokenKind::user, false));
    if (socketUserId_)
        detached(authenticateAndSubscribe(names.notification, true,
                                          store ? RealtimeTokenKind::location : RealtimeTokenKind::user, false));
}

// The channel is taken by value because the coroutine outlives the caller's names. After each wait
// self is tested before link_, as link_ can only be read while the manager exists.
QCoro::Task<> WebSocketManager::authenticateAndSubscribe(QString channel, bool enabled, RealtimeTokenKind kind,
                                                         bool critical) {
    if (!snapshot_ || !tenantId_ || !enabled || !socketId_) co_return;
    QPointer<WebSocketManager> self(this);
    const quint64 link = link_;
    const QString source = realtimeTokenSourceName(kind);

    const std::optional<QString> token = co_await session_.token(kind);
    if (!self || link != link_) co_return;
    if (!token || token->isEmpty()) {
        trace()(QStringLiteral("skip ") + channel + QStringLiteral(" — no ") + source + QStringLiteral(" token"));
        co_return;
    }
    if (!authUrl_) {
        trace()(QStringLiteral("skip ") + channel + QStringLiteral(" — no realtime application URL"));
        co_return;
    }

    const BroadcastAuthResult result = co_await auth_->authorize(*authUrl_, channel, *socketId_, *token);
    if (!self || link != link_) co_return;  // the link this was for is gone
    switch (result.kind) {
        case BroadcastAuthResult::Kind::authorized: {
            const QJsonValue signature = result.body.value(QLatin1String("auth"));
            // An answer without a non-empty auth text is dropped, and the channel stays
            // unsubscribed until another greeting.
            if (signature.isString() && !signature.toString().isEmpty()) subscribeToChannel(result.body, channel);
            break;
        }
        case BroadcastAuthResult::Kind::unauthorized: {
            const QString who = QStringLiteral("auth 401 ") + channel + QStringLiteral(" (") + source +
                                QStringLiteral(", user=") +
                                (socketUserId_ ? QString::number(*socketUserId_) : QStringLiteral("none")) +
                                QStringLiteral(", tenant=") + tenantId_.value_or(QString()) + QStringLiteral(")");
            if (critical) {
                trace()(who + QStringLiteral(" → invalidating session"));
                invalidateAuth();
            } else {
                trace()(who + QStringLiteral(" → non-critical, skipping channel"));
            }
            break;
        }
        case BroadcastAuthResult::Kind::failed:
            // The answer's body is not traced: it may echo credentials.
            if (result.status > 0) trace()(QStringLiteral("auth %1 ").arg(result.status) + channel);
            else trace()(QStringLiteral("auth error ") + channel);
            break;
    }
}

void WebSocketManager::subscribeToChannel(const QJsonObject& auth, const QString& channel) {
    if (!socket_ || !connected_) return;
    // Recorded before sending, because onJoined ignores confirmations for channels not in this
    // set.
    subscribed_.insert(channel);
    const QString frame = realtime_frames::subscribe(auth.value(QLatin1String("auth")).toString(), channel,
                                                     auth.value(QLatin1String("channel_data")));
    // A result of zero or less means nothing was sent, so the link is treated as lost instead of
    // waiting for the keep-alive to notice.
    if (socket_->sendTextMessage(frame) <= 0) {
        cleanupChannel(Link::failed);
        scheduleReconnect();
    }
}

// Only the first refusal acts. The link is closed as healthy and no reconnect is scheduled, so a
// socket opens again only when onSnapshot sees a different tenant or user.
void WebSocketManager::invalidateAuth() {
    if (authInvalidated_) return;
    authInvalidated_ = true;
    reconnectTimer_.reset();
    cleanupChannel();
    session_.unbindDevice();
    Q_EMIT deviceRefused();
}
