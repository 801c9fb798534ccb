#pragma once

#include <QNetworkAccessManager>
#include <QUrl>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// The transport under the program's HTTP client (and the realtime socket's channel authorisations).
// The registry uses Qt's own unless the program (a development build reaching its loopback tenant)
// or a test registers one before the registry is filled.
struct NetworkTransport {
    std::function<std::unique_ptr<QNetworkAccessManager>()> make;
    // Where the realtime socket connects instead of its configured URL; none: the configured one.
    std::function<QUrl(const QUrl& configured)> socketUrl = {};
    // The NTP servers (host, UDP port) trusted time asks instead of the public ones; none: those.
    std::vector<std::pair<QString, quint16>> timeServers = {};
};
