#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QString>

class LoopbackHttpServer;

// The network of REST tests: requests to mapped hosts (the tenant's https host, the central
// host, any other named host) go to a loopback HTTP server as plain HTTP; the requests keep
// their path, query, headers and body. Unmapped hosts go out unchanged.
class TestTransport final : public QNetworkAccessManager {
    Q_OBJECT
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // "https://<tenant>.<Env::tenant_host_suffex()>" onto the server.
    void mapTenant(const QString& tenant, const LoopbackHttpServer& server);
    // The host of Env::central_host() onto the server.
    void mapCentral(const LoopbackHttpServer& server);
    void mapHost(const QString& host, const LoopbackHttpServer& server);
    void mapHost(const QString& host, int port);

    static QString tenantHost(const QString& tenant);
    static QString tenantBaseUrl(const QString& tenant);  // "https://<tenant>.<suffix>"

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    QHash<QString, int> ports_;
};
