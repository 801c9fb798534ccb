#pragma once

#include <QJsonObject>
#include <QString>
#include <vector>

#include "core/helpers/clock.h"
#include "support/loopback_http_server.h"
#include "support/sync_tenant.h"

// A scripted driver tenant ("acme", location 7) on the loopback server, with a REST client that
// reaches it. Every driver route answers a success by default: the active orders and the wallet
// page that were set, and a plain action reply elsewhere; a route can be given its own answer.
class DriverTenant {
public:
    explicit DriverTenant(Clock& clock);

    LoopbackHttpServer& server() { return server_; }
    const std::shared_ptr<RestClientHttp>& client() const { return connection_.client; }
    const TestTransport& transport() const { return *connection_.transport; }
    // "https://<tenant host>" as the client addresses it.
    static QString baseUrl();

    void setActiveOrders(const QJsonObject& reply);
    void setWalletPage(const QJsonObject& reply);
    // The route (relative, as the route table gives it) answers with this status and body.
    void answer(const QString& route, int status, const QByteArray& body);

    std::vector<LoopbackHttpServer::Request> requests() const { return server_.requests(); }
    LoopbackHttpServer::Request lastRequest() const { return server_.lastRequest(); }
    // The last request's body as JSON (compared as parsed JSON).
    QJsonObject lastBody() const;
    // The last request's body as sent, in its key order.
    QByteArray lastBodyText() const { return server_.lastRequest().body; }

private:
    LoopbackHttpServer server_;
    SyncTenantClient connection_;
};
