/*
 * Answers a REST client's driver requests from a loopback server with canned JSON. The constructor
 * sets the fallback and the two default pages; later setters register new replies through the same
 * path.
 */
#include "support/driver_tenant.h"

#include <QJsonDocument>

#include "core/env/env.h"
#include "support/driver_payloads.h"
#include "support/test_transport.h"

namespace {
LoopbackHttpServer::Response json(int status, QByteArray body) {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    return response;
}
}  // namespace

// The server has to exist before the connection, which needs its port; the member order in the
// class guarantees this.
DriverTenant::DriverTenant(Clock& clock) : server_(), connection_(server_.port(), clock) {
    server_.setFallback([](const LoopbackHttpServer::Request&) {
        return json(200, driver_payloads::text(driver_payloads::actionReply()));
    });
    setActiveOrders(driver_payloads::activeOrders({driver_payloads::order(57)}));
    setWalletPage(driver_payloads::walletPage({driver_payloads::transaction(1)}));
}

QString DriverTenant::baseUrl() { return TestTransport::tenantBaseUrl(QStringLiteral("acme")); }

void DriverTenant::setActiveOrders(const QJsonObject& reply) {
    answer(ApiRoutes::driver_active_orders(), 200, driver_payloads::text(reply));
}

void DriverTenant::setWalletPage(const QJsonObject& reply) {
    answer(ApiRoutes::driver_wallet(), 200, driver_payloads::text(reply));
}

void DriverTenant::answer(const QString& route, int status, const QByteArray& body) {
    // Registered for both methods, so the answer does not depend on which one the client uses. The
    // slash turns the relative route into a request path.
    for (const char* method : {"GET", "POST"}) server_.on(QString::fromLatin1(method), u'/' + route, json(status, body));
}

// A body that is not a JSON object gives an empty object.
QJsonObject DriverTenant::lastBody() const { return QJsonDocument::fromJson(server_.lastRequest().body).object(); }
