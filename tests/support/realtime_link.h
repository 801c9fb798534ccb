#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <memory>

#include "core/services/realtime/realtime_frames.h"
#include "core/services/realtime/web_socket_manager.h"
#include "support/loopback_http_server.h"
#include "support/pusher_test_server.h"

// The realtime link of a signed-in test device: the tenant's broadcasting auth on the loopback
// server and the socket on the Pusher test server.
namespace realtime_link {

// Answers every channel authorisation with "test-key:sig-<channel>".
inline void answerChannelAuth(LoopbackHttpServer& http) {
    http.setFallback([](const LoopbackHttpServer::Request& request) {
        const QString channel = QUrlQuery(QString::fromUtf8(request.body)).queryItemValue(QStringLiteral("channel_name"));
        LoopbackHttpServer::Response response;
        response.body = QJsonDocument(QJsonObject{{QStringLiteral("auth"), QStringLiteral("test-key:sig-") + channel}})
                            .toJson(QJsonDocument::Compact);
        return response;
    });
}

// The manager's configuration over the two servers, with the four channels of a device.
inline WebSocketManagerConfig config(const PusherTestServer& pusher, const LoopbackHttpServer& http) {
    WebSocketManagerConfig config;
    config.socketUrl = pusher.url();
    config.appUrlPattern = http.baseUrl();
    config.channels = {QStringLiteral("presence-tenant.{tenant}"), QStringLiteral("presence-device.{tenantId}"),
                       QStringLiteral("presence-user.{tenant}"), QStringLiteral("private-notify.{tenant}.{userId}")};
    return config;
}

// Counts the server's confirmations of the manager's channels, while the context lives.
inline std::shared_ptr<int> countJoins(WebSocketManager& manager, QObject& context) {
    auto joins = std::make_shared<int>(0);
    QObject::connect(&manager, &WebSocketManager::messageReceived, &context, [joins](const QJsonObject& frame) {
        if (realtime_frames::eventOf(frame) == QLatin1String(realtime_frames::kInternalSubscriptionSucceeded)) ++*joins;
    });
    return joins;
}

}  // namespace realtime_link
