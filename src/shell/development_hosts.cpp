#include "development_hosts.h"

#include <QNetworkRequest>

#include "core/env/env.h"

namespace {

int portFrom(const char* variable) {
    bool ok = false;
    const int port = qEnvironmentVariable(variable).toInt(&ok);
    // Text that is not a number leaves ok false; "65536" parses but is out of range, so it gives 0
    // too.
    return ok && port > 0 && port < 65536 ? port : 0;
}

// The URL on 127.0.0.1:<port> under the scheme, path and query kept.
QUrl onLoopback(QUrl url, const QString& scheme, int port) {
    url.setScheme(scheme);
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    return url;
}

}  // namespace

DevelopmentHostsTransport::DevelopmentHostsTransport(int port, QObject* parent)
    : QNetworkAccessManager(parent), port_(port) {}

bool DevelopmentHostsTransport::maps(const QString& host) {
    const QString name = host.toLower();
    const QString suffix = Env::tenant_host_suffex().toLower();
    // The added dot matches whole labels only: under the suffix "example.test", "a.example.test"
    // maps but "badexample.test" does not.
    return name == QUrl(Env::central_host()).host().toLower() || (!suffix.isEmpty() && name.endsWith(u'.' + suffix));
}

int DevelopmentHostsTransport::portFromEnvironment() { return portFrom("VANTO_DEV_TENANT_PORT"); }

int DevelopmentHostsTransport::socketPortFromEnvironment() { return portFrom("VANTO_DEV_TENANT_SOCKET_PORT"); }

QUrl DevelopmentHostsTransport::socketUrl(const QUrl& configured, int socketPort) {
    if (socketPort <= 0 || !maps(configured.host())) return configured;
    return onLoopback(configured, QStringLiteral("ws"), socketPort);
}

QNetworkReply* DevelopmentHostsTransport::createRequest(Operation op, const QNetworkRequest& request,
                                                        QIODevice* outgoingData) {
    if (!maps(request.url().host())) return QNetworkAccessManager::createRequest(op, request, outgoingData);
    // The request is const, so a copy carrying its headers and attributes gets the new URL.
    QNetworkRequest mapped(request);
    mapped.setUrl(onLoopback(request.url(), QStringLiteral("http"), port_));
    return QNetworkAccessManager::createRequest(op, mapped, outgoingData);
}
