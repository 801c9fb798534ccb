#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWebSocketServer>
#include <chrono>

class QWebSocket;

// A realtime server on 127.0.0.1 with a free port that speaks the Pusher channels protocol,
// for tests. It greets each link with pusher:connection_established (socket_id and
// activity_timeout), records every frame the clients send, confirms subscriptions, answers
// pings, pushes events and can drop the links or refuse new ones.
class PusherTestServer : public QObject {
    Q_OBJECT
public:
    explicit PusherTestServer(QObject* parent = nullptr);
    ~PusherTestServer() override;

    quint16 port() const { return port_; }
    // "ws://127.0.0.1:<port>/app/test-key"
    QString url() const;

    void setActivityTimeoutSeconds(int seconds) { activityTimeout_ = seconds; }
    void setAnswerPings(bool answer) { answerPings_ = answer; }
    void setGreet(bool greet) { greet_ = greet; }

    int connectionCount() const { return accepted_; }  // links accepted so far
    int openConnections() const;
    QString lastSocketId() const { return lastSocketId_; }
    QUrl lastRequestUrl() const { return lastRequestUrl_; }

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
    void sendPing();

    // Aborts every open link, as a lost connection.
    void dropConnections();
    // Refuses new links (the port stays reserved for resumeListening).
    void stopListening();
    bool resumeListening();

    // Spin the event loop until the condition is met or the time-out passes.
    bool waitForFrames(const QString& event, int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;
    bool waitForConnections(int count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void accept();
    void receive(QWebSocket* client, const QString& text);

    QWebSocketServer server_;
    quint16 port_ = 0;
    QList<QPointer<QWebSocket>> clients_;
    QList<QJsonObject> frames_;
    QStringList closings_;
    int accepted_ = 0;
    int activityTimeout_ = 120;
    bool answerPings_ = true;
    bool greet_ = true;
    QString lastSocketId_;
    QUrl lastRequestUrl_;
};
