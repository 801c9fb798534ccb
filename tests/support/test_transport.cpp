/*
 * Redirects requests for chosen host names to loopback servers and counts what becomes of the
 * replies. The mapHost overloads fill a table keyed by host; createRequest looks the host up,
 * rewrites a copy of the request when it is found, and passes the reply through watched either
 * way. A host must be mapped before its request is made.
 */
#include "support/test_transport.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrl>
#include <algorithm>

#include "core/env/env.h"
#include "support/loopback_http_server.h"

QString TestTransport::tenantHost(const QString& tenant) { return tenant + u'.' + Env::tenant_host_suffex(); }

QString TestTransport::tenantBaseUrl(const QString& tenant) { return QStringLiteral("https://") + tenantHost(tenant); }

void TestTransport::mapTenant(const QString& tenant, const LoopbackHttpServer& server) {
    mapHost(tenantHost(tenant), server);
}

void TestTransport::mapCentral(const LoopbackHttpServer& server) { mapHost(QUrl(Env::central_host()).host(), server); }

void TestTransport::mapHost(const QString& host, const LoopbackHttpServer& server) {
    if (server.identity()) mapHost(host, server.port(), server.identity()->certificate());
    else mapHost(host, server.port());
}

// Keys are lower case, as in the lookup; mapping a host again replaces its earlier target.
void TestTransport::mapHost(const QString& host, int port) { targets_.insert(host.toLower(), Target{port, std::nullopt}); }

void TestTransport::mapHost(const QString& host, int port, const QSslCertificate& certificate) {
    targets_.insert(host.toLower(), Target{port, certificate});
}

QNetworkReply* TestTransport::createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) {
    const auto it = targets_.constFind(request.url().host().toLower());
    if (it == targets_.constEnd()) return watched(QNetworkAccessManager::createRequest(op, request, outgoingData));
    QNetworkRequest mapped(request);
    QUrl url = request.url();
    if (it->certificate) {
        // The certificate is checked as the original host's, with this one authority only.
        mapped.setPeerVerifyName(request.url().host());
        // Starts from the request's own TLS settings, so only the authorities change.
        QSslConfiguration tls = request.sslConfiguration();
        tls.setCaCertificates({*it->certificate});
        mapped.setSslConfiguration(tls);
        url.setScheme(QStringLiteral("https"));
    } else {
        url.setScheme(QStringLiteral("http"));
    }
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(it->port);
    mapped.setUrl(url);
    return watched(QNetworkAccessManager::createRequest(op, mapped, outgoingData));
}

int TestTransport::inFlight() const {
    // A QPointer turns null once its reply is deleted, so such replies are not counted.
    return int(std::count_if(open_.begin(), open_.end(), [](const QPointer<QNetworkReply>& r) { return r && !r->isFinished(); }));
}

QNetworkReply* TestTransport::watched(QNetworkReply* reply) {
    ++traffic_.started;
    // Drops ended replies so the list does not keep growing; inFlight would skip them anyway.
    std::erase_if(open_, [](const QPointer<QNetworkReply>& r) { return !r || r->isFinished(); });
    open_.emplace_back(reply);
    // Connected before the caller gets the reply, so the counters run ahead of the caller's direct
    // connections.
    connect(reply, &QNetworkReply::finished, this, [this] { ++traffic_.finished; });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        ++traffic_.reads;
        // Bytes left unread are counted again: 100 unread, then 50 more, adds 100 and 150, giving
        // 250.
        traffic_.received += reply->bytesAvailable();
    });
    connect(reply, &QNetworkReply::uploadProgress, this, [this] { ++traffic_.uploads; });
    return reply;
}
