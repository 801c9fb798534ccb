#pragma once

#include <QNetworkAccessManager>
#include <QString>

// Development builds only: the hosts of the development configuration (the central host and every
// tenant under its host suffix) are reached as plain HTTP on a loopback port, where scripts/run starts
// the development tenant. A build for a real deployment does not compile this file.
class DevelopmentHostsTransport final : public QNetworkAccessManager {
public:
    explicit DevelopmentHostsTransport(int port, QObject* parent = nullptr);

    bool maps(const QString& host) const;
    // The port named by VANTO_DEV_TENANT_PORT, or 0 when it is unset or not a port.
    static int portFromEnvironment();

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    int port_;
};
