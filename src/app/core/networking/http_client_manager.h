#pragma once

#include <QNetworkAccessManager>
#include <QString>
#include <memory>
#include <optional>

#include "core/app_session/domain/device_mode.h"
#include "core/helpers/clock.h"
#include "core/networking/http_client.h"
#include "core/networking/token_choice.h"

class AuthFailureStream;

// The HTTP client of the application with its interceptor, and the tokens and device mode the
// interceptor reads; the run has one, made by the registry. Tokens are held in memory here;
// their persistent copies live in secure storage (BearerTokens). Tests build their own manager
// over a test network.
class HttpClientManager {
public:
    // The interceptor publishes every 401 on `authFailures`, which must outlive the manager.
    explicit HttpClientManager(AuthFailureStream& authFailures, std::unique_ptr<QNetworkAccessManager> network,
                               Clock& clock);
    ~HttpClientManager();
    HttpClientManager(const HttpClientManager&) = delete;
    HttpClientManager& operator=(const HttpClientManager&) = delete;

    // An empty text stores nothing, the same as clearing.
    void setUserToken(std::optional<QString> token);
    void setLocationToken(std::optional<QString> token);
    const std::optional<QString>& userToken() const { return tokens_.userToken; }
    const std::optional<QString>& locationToken() const { return tokens_.locationToken; }
    DeviceMode deviceMode() const { return tokens_.deviceMode; }
    void setDeviceMode(DeviceMode mode) { tokens_.deviceMode = mode; }
    TokenState tokenState() const { return tokens_; }

    HttpClient& client() { return *client_; }
    QNetworkAccessManager& network() { return *network_; }

private:
    std::unique_ptr<QNetworkAccessManager> network_;
    std::unique_ptr<HttpClient> client_;
    TokenState tokens_;
};
