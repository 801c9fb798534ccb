#pragma once

#include <QNetworkAccessManager>
#include <functional>
#include <memory>

// The transport under the program's HTTP client. The registry uses Qt's own unless the program (a
// development build reaching its loopback tenant) or a test registers one before the registry is filled.
struct NetworkTransport {
    std::function<std::unique_ptr<QNetworkAccessManager>()> make;
};
