/*
 * Follows the reachability that QNetworkInformation reports, keeps the latest answer in connected_
 * and signals it through report().
 */
#include "core/services/device/connectivity_monitor.h"

#include <QNetworkInformation>

namespace {
bool reachable(QNetworkInformation::Reachability reachability) {
    // Unknown, local and site reachability count as connected too.
    return reachability != QNetworkInformation::Reachability::Disconnected;
}
}  // namespace

NetworkConnectivityMonitor::NetworkConnectivityMonitor(QObject* parent) : ConnectivityMonitor(parent) {
    QNetworkInformation* info = nullptr;
    if (QNetworkInformation::loadDefaultBackend()) info = QNetworkInformation::instance();
    // Without a backend that supports reachability, connected_ keeps its initial true.
    if (info && info->supports(QNetworkInformation::Feature::Reachability)) {
        connected_ = reachable(info->reachability());
        connect(info, &QNetworkInformation::reachabilityChanged, this,
                [this](QNetworkInformation::Reachability r) { report(reachable(r)); });
    }
    // Queued, so that a listener connected right after construction still gets the first status.
    QMetaObject::invokeMethod(this, [this] { Q_EMIT statusChanged(connected_); }, Qt::QueuedConnection);
}

void NetworkConnectivityMonitor::report(bool connected) {
    connected_ = connected;
    Q_EMIT statusChanged(connected);
}
