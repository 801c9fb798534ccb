#include "development_hosts.h"

#include <QNetworkRequest>
#include <QUrl>

#include "core/env/env.h"

DevelopmentHostsTransport::DevelopmentHostsTransport(int port, QObject* parent)
    : QNetworkAccessManager(parent), port_(port) {}

bool DevelopmentHostsTransport::maps(const QString& host) const {
    const QString name = host.toLower();
    const QString suffix = Env::tenant_host_suffex().toLower();
    return name == QUrl(Env::central_host()).host().toLower() || (!suffix.isEmpty() && name.endsWith(u'.' + suffix));
}

int DevelopmentHostsTransport::portFromEnvironment() {
    bool ok = false;
    const int port = qEnvironmentVariable("VANTO_DEV_TENANT_PORT").toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 0;
}

QNetworkReply* DevelopmentHostsTransport::createRequest(Operation op, const QNetworkRequest& request,
                                                        QIODevice* outgoingData) {
    if (!maps(request.url().host())) return QNetworkAccessManager::createRequest(op, request, outgoingData);
    QNetworkRequest mapped(request);
    QUrl url = request.url();
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port_);
    mapped.setUrl(url);
    return QNetworkAccessManager::createRequest(op, mapped, outgoingData);
}
