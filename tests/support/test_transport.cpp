#include "support/test_transport.h"

#include <QNetworkRequest>
#include <QUrl>

#include "core/env/env.h"
#include "support/loopback_http_server.h"

QString TestTransport::tenantHost(const QString& tenant) { return tenant + u'.' + Env::tenant_host_suffex(); }

QString TestTransport::tenantBaseUrl(const QString& tenant) { return QStringLiteral("https://") + tenantHost(tenant); }

void TestTransport::mapTenant(const QString& tenant, const LoopbackHttpServer& server) {
    mapHost(tenantHost(tenant), server);
}

void TestTransport::mapCentral(const LoopbackHttpServer& server) { mapHost(QUrl(Env::central_host()).host(), server); }

void TestTransport::mapHost(const QString& host, const LoopbackHttpServer& server) { mapHost(host, server.port()); }

void TestTransport::mapHost(const QString& host, int port) { ports_.insert(host.toLower(), port); }

QNetworkReply* TestTransport::createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) {
    const auto it = ports_.constFind(request.url().host().toLower());
    if (it == ports_.constEnd()) return QNetworkAccessManager::createRequest(op, request, outgoingData);
    QNetworkRequest mapped(request);
    QUrl url = request.url();
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(*it);
    mapped.setUrl(url);
    return QNetworkAccessManager::createRequest(op, mapped, outgoingData);
}
