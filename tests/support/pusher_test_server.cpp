/*
 * Accepts WebSocket links, greets them and answers their Pusher frames, while recording what
 * arrives so that a test can look at it later. A new link passes through accept, its messages go
 * to receive, and subscription requests go on to subscribe, which confirms or refuses them. The
 * sockets are kept in clients_ and what is known of each in links_, keyed by the socket; publish
 * and the counts read both. Everything is driven by signals, so the event loop must run for
 * anything to happen. The key and secret should be set before a client connects, because the path
 * is checked only on acceptance.
 */
#include "support/pusher_test_server.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QWebSocket>

#include "support/await.h"

namespace {
// Also used for a frame's inner "data", which the protocol sends as JSON text inside the JSON, so
// calls to it are nested.
QString text(const QJsonObject& object) { return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)); }

bool needsSignature(const QString& channel) {
    return channel.startsWith(QLatin1String("private-")) || channel.startsWith(QLatin1String("presence-"));
}

// Compares without stopping at the first difference.
bool sameText(const QString& a, const QString& b) {
    const QByteArray x = a.toUtf8(), y = b.toUtf8();
    if (x.size() != y.size()) return false;
    unsigned char differ = 0;
    // Each XOR is zero only for equal bytes, and the OR keeps any difference to the end.
    for (qsizetype i = 0; i < x.size(); ++i) differ |= static_cast<unsigned char>(x[i] ^ y[i]);
    return differ == 0;
}
}  // namespace

PusherTestServer::PusherTestServer(QObject* parent, quint16 port)
    : QObject(parent), server_(QStringLiteral("pusher-test"), QWebSocketServer::NonSecureMode) {
    server_.listen(QHostAddress::LocalHost, port);
    // Kept because the server reports no port once closed, and resumeListening has to return to
    // the same one.
    port_ = server_.serverPort();
    connect(&server_, &QWebSocketServer::newConnection, this, &PusherTestServer::accept);
}

PusherTestServer::~PusherTestServer() {
    // Aborted while closings_ and links_, which the disconnected handler uses, still exist.
    // Sockets already deleted read as null here.
    for (const auto& client : clients_)
        if (client) client->abort();
    server_.close();
}

QString PusherTestServer::url() const { return QStringLiteral("ws://127.0.0.1:%1/app/%2").arg(port_).arg(key_); }

// An empty secret leaves the checks off. Links already greeted are not checked for their path
// again, but their later subscriptions are.
void PusherTestServer::requireSignatures(const QString& key, const QByteArray& secret) {
    key_ = key;
    secret_ = secret;
}

QString PusherTestServer::signature(const QString& key, const QByteArray& secret, const QString& socketId,
                                    const QString& channel, const QString& channelData) {
    QString message = socketId + QLatin1Char(':') + channel;
    if (!channelData.isEmpty()) message += QLatin1Char(':') + channelData;
    const QByteArray mac = QMessageAuthenticationCode::hash(message.toUtf8(), secret, QCryptographicHash::Sha256);
    return key + QLatin1Char(':') + QString::fromLatin1(mac.toHex());
}

int PusherTestServer::openConnections() const {
    int open = 0;
    for (const auto& client : clients_)
        if (client && client->state() == QAbstractSocket::ConnectedState) ++open;
    return open;
}

// Looks the link up without creating an entry; a socket whose link has been removed has joined
// nothing.
bool PusherTestServer::joined(const QWebSocket* client, const QString& channel) const {
    const auto link = links_.constFind(client);
    return link != links_.constEnd() && link->channels.contains(channel);
}

int PusherTestServer::subscribers(const QString& channel) const {
    int count = 0;
    for (const auto& client : clients_)
        if (client && client->state() == QAbstractSocket::ConnectedState && joined(client, channel)) ++count;
    return count;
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
        // The entry must exist before any message or greeting, since both fill it in.
        links_.insert(client, Link{});
        connect(client, &QWebSocket::textMessageReceived, this,
                [this, client](const QString& message) { receive(client, message); });
        // Shared by the two handlers below, which outlive this pass of the loop. The close code is
        // reported only if aboutToClose came before disconnected.
        auto closedByClient = std::make_shared<bool>(false);
        connect(client, &QWebSocket::aboutToClose, client, [closedByClient] { *closedByClient = true; });
        connect(client, &QWebSocket::disconnected, this, [this, client, closedByClient] {
            closings_.append(*closedByClient ? QStringLiteral("%1 %2").arg(client->closeCode()).arg(client->closeReason())
                                             : QStringLiteral("no close frame"));
            links_.remove(client);
            // Deletion waits for the event loop because this runs inside the socket's own signal;
            // afterwards its pointer in clients_ reads as null.
            client->deleteLater();
        });
        // Checked only when a secret is set. A refused link gets the error first, then the close,
        // and no socket id.
        if (!secret_.isEmpty() && client->requestUrl().path() != QStringLiteral("/app/") + key_) {
            refuse(client, 4001, QStringLiteral("App key not in this cluster. Did you forget to specify the cluster?"));
            client->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("Unknown application"));
            continue;
        }
        // Without a greeting the link stays open but has no socket id, so a subscription that
        // needs a signature is refused on it.
        if (!greet_) continue;
        // The first link gets "1001.424243", the second "1002.424244"; accepted_ is not reset, so
        // a reconnected client gets a new id.
        lastSocketId_ = QStringLiteral("%1.%2").arg(1000 + accepted_).arg(424242 + accepted_);
        links_[client].socketId = lastSocketId_;
        client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher:connection_established")},
                                      {QStringLiteral("data"), text({{QStringLiteral("socket_id"), lastSocketId_},
                                                                         {QStringLiteral("activity_timeout"), activityTimeout_}})}}));
        // Emitted after the send, so whatever a handler sends to this link follows the greeting.
        Q_EMIT linkGreeted(lastSocketId_);
    }
}

void PusherTestServer::receive(QWebSocket* client, const QString& message) {
    const QJsonObject frame = QJsonDocument::fromJson(message.toUtf8()).object();
    // Recorded before it is handled, so refused requests and unanswered pings are found too. Text
    // that is not a JSON object is kept as an empty one.
    frames_.append(frame);
    const QString event = frame.value(QLatin1String("event")).toString();
    if (event == QLatin1String("pusher:ping") && answerPings_) {
        client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher:pong")},
                                      {QStringLiteral("data"), QJsonObject()}}));
    } else if (event == QLatin1String("pusher:subscribe")) {
        subscribe(client, frame.value(QLatin1String("data")).toObject());
    } else if (event == QLatin1String("pusher:unsubscribe")) {
        const QString channel = frame.value(QLatin1String("data")).toObject().value(QLatin1String("channel")).toString();
        // Both records go, so the link gets no more published events and leaves the presence list;
        // no reply is sent.
        links_[client].channels.remove(channel);
        links_[client].memberships.remove(channel);
    }
}

void PusherTestServer::subscribe(QWebSocket* client, const QJsonObject& data) {
    const QString channel = data.value(QLatin1String("channel")).toString();
    Link& link = links_[client];
    const bool checked = !secret_.isEmpty() && needsSignature(channel);
    const bool presenceChannel = channel.startsWith(QLatin1String("presence-"));
    // Kept as the text the client sent, because the signature covers that exact string and writing
    // parsed JSON again could change it.
    const QString channelData = data.value(QLatin1String("channel_data")).toString();
    if (checked) {
        const QString expected = signature(key_, secret_, link.socketId, channel, presenceChannel ? channelData : QString());
        // A link that was never greeted is refused even if its auth matches a signature over an
        // empty socket id.
        if (link.socketId.isEmpty() || !sameText(data.value(QLatin1String("auth")).toString(), expected)) {
            refuse(client, QJsonValue::Null, QStringLiteral("Invalid signature: the auth of ") + channel +
                                                 QStringLiteral(" does not match this connection"));
            Q_EMIT subscriptionRefused(link.socketId, channel);
            return;
        }
        if (presenceChannel) {
            const QJsonObject member = QJsonDocument::fromJson(channelData.toUtf8()).object();
            if (!member.contains(QLatin1String("user_id"))) {
                refuse(client, QJsonValue::Null, QStringLiteral("Invalid channel_data: user_id is required"));
                Q_EMIT subscriptionRefused(link.socketId, channel);
                return;
            }
            // Stored before the confirmation is built, so that the joining member is in its own
            // presence list.
            link.memberships.insert(channel, member);
        }
    }
    link.channels.insert(channel);
    // Without a secret a presence channel is confirmed with an empty object too, as no membership
    // was stored.
    const QString confirmed = checked && presenceChannel ? text(presence(channel)) : QStringLiteral("{}");
    client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher_internal:subscription_succeeded")},
                                  {QStringLiteral("channel"), channel},
                                  {QStringLiteral("data"), confirmed}}));
    Q_EMIT subscriptionConfirmed(link.socketId, channel);
}

// {"presence": {"count", "ids", "hash"}} of the members on the channel now.
QJsonObject PusherTestServer::presence(const QString& channel) const {
    QJsonArray ids;
    QJsonObject hash;
    for (const Link& link : links_) {
        const auto member = link.memberships.constFind(channel);
        if (member == link.memberships.constEnd()) continue;
        // Goes through a variant so that the number 7 and the text "7" give the same id.
        const QString id = member->value(QLatin1String("user_id")).toVariant().toString();
        // A user on several links counts once: members 7, 7 and 8 give a count of 2. The first
        // entry met supplies the user_info.
        if (hash.contains(id)) continue;
        ids.append(id);
        hash.insert(id, member->value(QLatin1String("user_info")));
    }
    return {{QStringLiteral("presence"),
             QJsonObject{{QStringLiteral("count"), ids.size()}, {QStringLiteral("ids"), ids}, {QStringLiteral("hash"), hash}}}};
}

// Only sends the error; closing is left to the caller. accept closes the link, while subscribe
// leaves it open for another try.
void PusherTestServer::refuse(QWebSocket* client, const QJsonValue& code, const QString& message) {
    client->sendTextMessage(text({{QStringLiteral("event"), QStringLiteral("pusher:error")},
                                  {QStringLiteral("data"), QJsonObject{{QStringLiteral("code"), code},
                                                                       {QStringLiteral("message"), message}}}}));
}

// Goes to links whether or not they subscribed; publish is the one that looks at subscriptions.
void PusherTestServer::sendToAll(const QString& message) {
    for (const auto& client : clients_)
        if (client) client->sendTextMessage(message);
}

void PusherTestServer::sendBinaryToAll(const QByteArray& bytes) {
    for (const auto& client : clients_)
        if (client) client->sendBinaryMessage(bytes);
}

namespace {
QString eventFrame(const QString& event, const QString& channel, const QJsonObject& data) {
    return text({{QStringLiteral("event"), event}, {QStringLiteral("channel"), channel}, {QStringLiteral("data"), text(data)}});
}
}  // namespace

void PusherTestServer::pushEvent(const QString& event, const QString& channel, const QJsonObject& data) {
    sendToAll(eventFrame(event, channel, data));
}

int PusherTestServer::publish(const QString& channel, const QString& event, const QJsonObject& data) {
    const QString frame = eventFrame(event, channel, data);
    int sent = 0;
    for (const auto& client : clients_) {
        // Skips deleted sockets and links that have not joined, so the result is 0 when nobody
        // subscribed.
        if (!client || !joined(client, channel)) continue;
        client->sendTextMessage(frame);
        ++sent;
    }
    return sent;
}

void PusherTestServer::sendPing() {
    sendToAll(text({{QStringLiteral("event"), QStringLiteral("pusher:ping")}, {QStringLiteral("data"), QJsonObject()}}));
}

void PusherTestServer::dropConnections() {
    // The disconnected handler changes links_ and closings_ but not clients_, so the list can be
    // walked while links end.
    for (const auto& client : clients_)
        if (client) client->abort();
    clients_.clear();
    // Subscriptions are forgotten at once, while the recorded frames, closings and the accepted
    // count stay.
    links_.clear();
}

// Links already accepted stay open; dropConnections ends those.
void PusherTestServer::stopListening() { server_.close(); }

// False when the port cannot be taken again, for example because another process now holds it.
bool PusherTestServer::resumeListening() { return server_.listen(QHostAddress::LocalHost, port_); }

bool PusherTestServer::waitForFrames(const QString& event, int count, std::chrono::milliseconds timeout) const {
    // Frames that came before the call count too, back to the last clearFrames.
    return test_support::waitUntil([&] { return frames(event).size() >= count; }, timeout);
}

bool PusherTestServer::waitForConnections(int count, std::chrono::milliseconds timeout) const {
    // Counts links ever accepted, ended and refused ones included: after one link was dropped,
    // wait for 2 to see the reconnection.
    return test_support::waitUntil([&] { return accepted_ >= count; }, timeout);
}
