#pragma once

#include <QObject>

// Reports whether the device can reach the network, as a stream of connected and disconnected.
class ConnectivityMonitor : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual bool isConnected() const = 0;

Q_SIGNALS:
    void statusChanged(bool connected);
};

// Over QNetworkInformation's reachability; with no backend it reports connected once, after
// the current event-loop pass.
class NetworkConnectivityMonitor final : public ConnectivityMonitor {
    Q_OBJECT
public:
    explicit NetworkConnectivityMonitor(QObject* parent = nullptr);
    bool isConnected() const override { return connected_; }

private:
    void report(bool connected);
    bool connected_ = true;
};
