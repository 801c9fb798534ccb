#pragma once

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

#include <QCoroTask>

#include "core/app_session/domain/app_session_snapshot.h"
#include "core/services/realtime/realtime_channels.h"
#include "core/services/realtime/realtime_session.h"

class BroadcastAuthClient;
class Clock;
class ClockTimer;
class QNetworkAccessManager;
class QWebSocket;
class WebSocketNotificationService;

// Where the socket connects and authorises; the defaults are the deployment's.
struct WebSocketManagerConfig {
    QString socketUrl;      // the realtime server (Env::wsUrl)
    QString appUrlPattern;  // the realtime application, "tenant" as the placeholder (Env::wsAppUrl)
    RealtimeChannelPatterns channels;
    std::chrono::milliseconds connectTimeout{30000};
    std::chrono::milliseconds authTimeout{20000};
    std::chrono::milliseconds pongTimeout{30000};
    std::chrono::seconds defaultActivityTimeout{120};  // until the server names its own
    // The transport of the channel authorisations; Qt's own when empty.
    std::function<std::unique_ptr<QNetworkAccessManager>()> network = {};

    static WebSocketManagerConfig fromEnv();
};

// The one realtime connection (Pusher channels protocol, version 7). After the server's
// greeting it authorises and subscribes the session's channels, hands broadcast
// notifications to the dispatch and publishes every decoded frame. It follows the session
// (rebinds when the tenant or the socket user changes), keeps the link alive with pings,
// and reconnects after a loss with a growing delay (2 × attempt seconds, attempt capped at 6).
// The session, the dispatch and the clock must outlive the manager.
class WebSocketManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxReconnectAttempt = 6;
    // A larger incoming message is not read; Qt closes the link (code 1009) and it is rebuilt.
    static constexpr qint64 kMaxIncomingMessageBytes = 1024 * 1024;

    WebSocketManager(RealtimeSession& session, WebSocketNotificationService& dispatch, Clock& clock,
                     WebSocketManagerConfig config = WebSocketManagerConfig::fromEnv(), QObject* parent = nullptr);
    ~WebSocketManager() override;

    // Takes the current identity, follows the session from now on and connects when a
    // tenant is known. Runs once.
    void start();

    bool isConnected() const { return connected_; }
    bool isConnecting() const { return connecting_; }
    std::optional<QString> socketId() const { return socketId_; }
    QSet<QString> subscribedChannels() const { return subscribed_; }
    int reconnectAttempt() const { return attempt_; }
    bool hasPendingReconnect() const { return reconnectTimer_ != nullptr; }
    std::optional<QString> tenantId() const { return tenantId_; }
    std::optional<int> socketUserId() const { return socketUserId_; }
    std::optional<QUrl> appUrl() const { return authUrl_; }
    // The newest decoded frame (empty before the first).
    QJsonObject lastMessage() const { return lastMessage_; }

    // The URL the socket opens: the configured one with the protocol version added.
    static QUrl connectionUrl(const QString& socketUrl);

Q_SIGNALS:
    // Every decoded frame, whatever its event.
    void messageReceived(const QJsonObject& frame);
    // The connected or connecting flag changed.
    void connectionChanged();
    // The server confirmed a channel again after the link it was joined on was lost; whoever
    // holds what that channel broadcasts fetches what it missed meanwhile. Not sent for the
    // first join, nor after a rebind (a new identity starts afresh).
    void channelResubscribed(const QString& channel);
    // The link came back: the channel the features' broadcasts arrive on is joined again, once
    // per return. What was broadcast meanwhile is not replayed, so whoever shows it reads it again.
    void linkRestored();
    // The server refused a device channel's authorisation: the device is being unbound.
    void deviceRefused();

private:
    void initWebSocketConnection();
    void onOpened();
    void onLost();
    void onJoined(const QString& channel);
    void scheduleReconnect();
    // Drops the link: a failed one is aborted (nothing is written into it), a healthy one closed
    // with 1000 "Normal closure".
    enum class Link { healthy, failed };
    void cleanupChannel(Link link = Link::healthy);
    void rebind(AppSessionSnapshotPtr snapshot);
    void applyIdentity(AppSessionSnapshotPtr snapshot);
    void onSnapshot(AppSessionSnapshotPtr snapshot);
    void handleText(const QString& text);
    void onConnectionEstablished(const QJsonObject& frame);
    QCoro::Task<> authenticateAndSubscribe(QString channel, bool enabled, RealtimeTokenKind kind, bool critical);
    void subscribeToChannel(const QJsonObject& auth, const QString& channel);
    void invalidateAuth();
    void noteActivity();
    void armKeepAlive();
    void sendFrame(const QString& text);
    void setFlags(bool connected, bool connecting);

    RealtimeSession& session_;
    WebSocketNotificationService& dispatch_;
    Clock& clock_;
    WebSocketManagerConfig config_;
    BroadcastAuthClient* auth_;

    bool started_ = false;
    AppSessionSnapshotPtr snapshot_;
    std::optional<QString> tenantId_;
    std::optional<int> socketUserId_;
    std::optional<QUrl> authUrl_;
    bool authInvalidated_ = false;

    QPointer<QWebSocket> socket_;
    quint64 link_ = 0;  // counts the links; a late answer for an old link is dropped
    std::optional<QString> socketId_;
    bool connected_ = false;
    bool connecting_ = false;
    QSet<QString> subscribed_;
    QSet<QString> joined_;  // confirmed by the server on this link
    QSet<QString> lost_;    // confirmed on a link that was lost, not yet again
    int attempt_ = 0;
    std::chrono::milliseconds activityTimeout_;
    QJsonObject lastMessage_;

    std::unique_ptr<ClockTimer> reconnectTimer_;
    std::unique_ptr<ClockTimer> connectTimer_;
    std::unique_ptr<ClockTimer> activityTimer_;
    std::unique_ptr<ClockTimer> pongTimer_;
};
