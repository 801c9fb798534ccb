#include "support/pusher_test_server.h"

#include <QJsonDocument>
#include <QWebSocket>

#include "support/await.h"

namespace {
QString text(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }
}  // namespace

PusherTestServer::PusherTestServer(QObject* parent)
    : QObject(parent), server_(QStringLiteral("pusher-test"), QWebSocketServer::NonSecureMode) {
    server_.listen(QHostAddress::LocalHost, 0);
    port_ = server_.serverPort();
    connect(&server_, &QWebSocketServer::newConnection, this, &PusherTestServer::accept);
}

PusherTestServer::~PusherTestServer() {
    for (const auto& client : clients_)
        if (client) client->abort();
    server_.close();
}

QString PusherTestServer::url() const { return QStringLiteral("ws://127.0.0.1:%1/app/test-key").arg(port_); }

int PusherTestServer::openConnections() const {
    int open = 0;
    for (const auto& client : clients_)
        if (client && client->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

QList<QJsonObject> PusherTestServer::frames(const QString& event) const {
    QList<QJsonObject> matching;
    for (const QJsonObject& frame : frames_)
        if (frame.value(QLatin1String("event")).toString() == event) matching.append(frame);
    return matching;
}

void PusherTestServer::accept() {
    while (QWebSocket* client = server_.nextPendingConnection()) {
        client->setParent(this);
        ++accepted_;
        clients_.append(client);
        lastRequestUrl_ = client->requestUrl();
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString& message) { receive(client, message); });
        auto closedByClient = std::make_shared<bool>(false);
        connect(client, &QWebSocket::aboutToClose, client, [closedByClient] { *closedByClient = true; });
        connect(client, &QWebSocket::disconnected, this, [this, client, closedByClient] {
            closings_.append(*closedByClient ? QStringLiteral("%1 %2").arg(client->closeCode()).arg(client->closeReason())
                                             : QStringLiteral("no close frame"));
            client->deleteLater();
        });
        if (!greet_) continue;
        lastSocketId_ = QStringLiteral("%1.%2").arg(1000 + accepted_).arg(424242 + accepted_);
        client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher:connection_established")},
                                      {QStringLiteral("data"), text({{QStringLiteral("socket_id"), lastSocketId_},
                                                                         {QStringLiteral("activity_timeout"), activityTimeout_}})}}));
    }
}

void PusherTestServer::receive(QWebSocket* client, const QString& message) {
    const QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
    frames_.append(frame);
    const QString event = frame.value(QLatin1String("event")).toString();
    if (event == QLatin1String("pusher:ping") && answerPings_) {
        client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher:pong")},
                                      {QStringLiteral("data"), QJsonObject()}}));
    } else if (event == QLatin1String("pusher:subscribe")) {
        const QString channel = frame.value(QLatin1String("data")).toObject().value(QLatin1String("channel")).toString();
        client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher_internal:subscription_succeeded")},
                                      {QStringLiteral("channel"), channel},
                                      {QStringLiteral("data"), QStringLiteral("{}")}}));
    }
}

void PusherTestServer::sendToAll(const QString& message) {
    for (const auto& client : clients_)
        if (client) client->sendTextMessage(message);
}

void PusherTestServer::sendBinaryToAll(const QByteArray& bytes) {
    for (const auto& client : clients_)
        if (client) client->sendBinaryMessage(bytes);
}

void PusherTestServer::pushEvent(const QString& event, const QString& channel, const QJsonObject& data) {
    sendToAll(text({{QStringLiteral("event"), event}, {QStringLiteral("channel"), channel},
                    {QStringLiteral("data"), text(data)}}));
}

void PusherTestServer::sendPing() {
    sendToAll(text({{QStringLiteral("event"), QStringLiteral("pusher:ping")}, {QStringLiteral("data"), QJsonObject()}}));
}

void PusherTestServer::dropConnections() {
    for (const auto& client : clients_)
        if (client) client->abort();
    clients_.clear();
}

void PusherTestServer::stopListening() { server_.close(); }

bool PusherTestServer::resumeListening() { return server_.listen(QHostAddress::LocalHost, port_); }

bool PusherTestServer::waitForFrames(const QString& event, int count, std::chrono::milliseconds timeout) const {
    return test_support::waitUntil([&] { return frames(event).size() >= count; }, timeout);
}

bool PusherTestServer::waitForConnections(int count, std::chrono::milliseconds timeout) const {
    return test_support::waitUntil([&] { return accepted_ >= count; }, timeout);
}
