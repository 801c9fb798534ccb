#pragma once

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>
#include <QWebSocketServer>
#include <chrono>

class QWebSocket;

// A realtime server on 127.0.0.1 with a free port that speaks the Pusher channels protocol,
// for tests. It greets each link with pusher:connection_established (socket_id and
// activity_timeout), records every frame the clients send, confirms subscriptions, answers
// pings, pushes events and can drop the links or refuse new ones. With an application's key
// and secret it acts as the real server does: a link must name the key in its path, and a
// private or presence subscription must carry the signature of its link's socket id.
class PusherTestServer : public QObject {
    Q_OBJECT
public:
    // On a free port, or on `port` when it is given (port() is 0 when that one is taken).
    explicit PusherTestServer(QObject* parent = nullptr, quint16 port = 0);
    ~PusherTestServer() override;

    quint16 port() const { return port_; }
    // "ws://127.0.0.1:<port>/app/<key>" (key "test-key" until requireSignatures names one)
    QString url() const;

    // From now on a link whose path is not "/app/<key>" gets pusher:error (4001) and is closed,
    // and a private or presence subscription whose "auth" is not signature(...) over the link's
    // socket id gets pusher:error and no subscription.
    void requireSignatures(const QString& key, const QByteArray& secret);
    // "<key>:<HMAC-SHA256 hex of "socket_id:channel", or "socket_id:channel:channel_data" when
    // channel data is given>".
    static QString signature(const QString& key, const QByteArray& secret, const QString& socketId,
                             const QString& channel, const QString& channelData = {});

    void setActivityTimeoutSeconds(int seconds) { activityTimeout_ = seconds; }
    void setAnswerPings(bool answer) { answerPings_ = answer; }
    void setGreet(bool greet) { greet_ = greet; }

    int connectionCount() const { return accepted_; }  // links accepted so far
    int openConnections() const;
    QString lastSocketId() const { return lastSocketId_; }
    QUrl lastRequestUrl() const { return lastRequestUrl_; }
    // Open links whose subscription to the channel was confirmed.
    int subscribers(const QString& channel) const;

    // Every frame the clients sent, in arrival order; or only those of one event.
    QList<QJsonObject> frames() const { return frames_; }
    QList<QJsonObject> frames(const QString& event) const;
    void clearFrames() { frames_.clear(); }
    // How each link that ended was closed, in order: the code and reason of the client's close
    // frame ("1000 Normal closure"), or "no close frame" when the link just went.
    QStringList closings() const { return closings_; }

    void sendToAll(const QString& text);
    void sendBinaryToAll(const QByteArray& bytes);
    // {"event", "channel", "data": the JSON text of data} to every link.
    void pushEvent(const QString& event, const QString& channel, const QJsonObject& data);
    // The same frame to the links subscribed to the channel only; how many got it.
    int publish(const QString& channel, const QString& event, const QJsonObject& data);
    void sendPing();

    // Aborts every open link, as a lost connection.
    void dropConnections();
    // Refuses new links (the port stays reserved for resumeListening).
    void stopListening();
    bool resumeListening();

    // Spin the event loop until the condition is met or the time-out passes.
    bool waitForFrames(const QString& event, int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool waitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

Q_SIGNALS:
    // A link was greeted with its socket id; a subscription on it was confirmed or refused.
    void linkGreeted(const QString& socketId);
    void subscriptionConfirmed(const QString& socketId, const QString& channel);
    void subscriptionRefused(const QString& socketId, const QString& channel);

private:
    struct Link {
        QString socketId;
        QSet<QString> channels;                   // confirmed subscriptions
        QHash<QString, QJsonObject> memberships;  // presence channel → the member's channel data
    };

    void accept();
    void receive(QWebSocket* client, const QString& text);
    void subscribe(QWebSocket* client, const QJsonObject& data);
    QJsonObject presence(const QString& channel) const;
    bool joined(const QWebSocket* client, const QString& channel) const;
    static void refuse(QWebSocket* client, const QJsonValue& code, const QString& message);

    QWebSocketServer server_;
    quint16 port_ = 0;
    QList<QPointer<QWebSocket>> clients_;
    QHash<const QWebSocket*, Link> links_;
    QList<QJsonObject> frames_;
    QStringList closings_;
    int accepted_ = 0;
    int activityTimeout_ = 120;
    bool answerPings_ = true;
    bool greet_ = true;
    QString key_ = QStringLiteral("test-key");
    QByteArray secret_;  // empty: subscriptions are not checked
    QString lastSocketId_;
    QUrl lastRequestUrl_;
};
