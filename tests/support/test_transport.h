#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QSslCertificate>
#include <QString>
#include <optional>

class LoopbackHttpServer;

// The network of REST tests: requests to mapped hosts (the tenant's https host, the central
// host, any other named host) go to a loopback HTTP server; the requests keep their path, query,
// headers and body. A plain server is reached over plain HTTP; a TLS one over HTTPS, its
// certificate checked against the original host name and trusted as the only authority for that
// mapping. Unmapped hosts go out unchanged, with the system's trust.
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
    // Over HTTPS to a loopback server that presents `certificate`.
    void mapHost(const QString& host, int port, const QSslCertificate& certificate);

    static QString tenantHost(const QString& tenant);
    static QString tenantBaseUrl(const QString& tenant);  // "https://<tenant>.<suffix>"

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    struct Target {
        int port = 0;
        std::optional<QSslCertificate> certificate;
    };
    QHash<QString, Target> targets_;
};
