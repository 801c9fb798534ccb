#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <QUrl>

// Development builds only: the hosts of the development configuration (the central host and every
// tenant under its host suffix) are reached as plain HTTP on a loopback port, and the realtime socket
// (its host under the same suffix) as a plain WebSocket on another, where scripts/run starts the
// development tenant. A build for a real deployment does not compile this file.
class DevelopmentHostsTransport final : public QNetworkAccessManager {
public:
    explicit DevelopmentHostsTransport(int port, QObject* parent = nullptr);

    static bool maps(const QString& host);
    // The port named by VANTO_DEV_TENANT_PORT, or 0 when it is unset or not a port.
    static int portFromEnvironment();
    // The port named by VANTO_DEV_TENANT_SOCKET_PORT, or 0 when it is unset or not a port.
    static int socketPortFromEnvironment();
    // The configured socket URL on the loopback socket port (ws, path and query kept) when its host
    // is a development host and a port is given; otherwise unchanged.
    static QUrl socketUrl(const QUrl& configured, int socketPort);

protected:
    QNetworkReply* createRequest(Operation op, const QNetworkRequest& request, QIODevice* outgoingData) override;

private:
    int port_;
};
