#pragma once

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslCertificate>
#include <QString>
#include <optional>
#include <vector>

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

    // What became of the replies made since it was built: how many were made and finished, how
    // often one announced arrived data (readyRead) or upload progress, and the bytes waiting at
    // each announcement, summed (all that arrived, for a receiver that reads all each time, as the
    // HTTP client does). The counts rise before the reply's other receivers hear of it, so once a
    // count has risen they have run.
    struct Traffic {
        int started = 0;
        int finished = 0;
        int reads = 0;
        int uploads = 0;
        qint64 received = 0;
    };
    Traffic traffic() const { return traffic_; }
    // The replies made and neither finished nor gone.
    int inFlight() const;

    static QString tenantHost(const QString& tenant);
    static QString tenantBaseUrl(const QString& tenant);  // "https://<tenant>.<suffix>"

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    struct Target {
        int port = 0;
        std::optional<QSslCertificate> certificate;
    };
    QNetworkReply* watched(QNetworkReply* reply);

    QHash<QString, Target> targets_;
    Traffic traffic_;
    std::vector<QPointer<QNetworkReply>> open_;
};
