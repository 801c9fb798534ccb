/*
 * Owns the network manager, the client and the tokens, and connects them through an
 * AuthInterceptor that fetches the token state through a callback, so a changed token applies
 * without rebuilding the client.
 */
#include "core/networking/http_client_manager.h"

#include "core/networking/auth_interceptor.h"

namespace {
// Makes an empty token the same as none.
std::optional<QString> nonEmpty(std::optional<QString> token) {
    if (token && token->isEmpty()) return std::nullopt;
    return token;
}
}  // namespace

HttpClientManager::HttpClientManager(AuthFailureStream& authFailures, std::unique_ptr<QNetworkAccessManager> network,
                                     Clock& clock)
    : network_(network ? std::move(network) : std::make_unique<QNetworkAccessManager>()),
      client_(std::make_unique<HttpClient>(*network_, clock)) {
    client_->addInterceptor(
        std::make_shared<AuthInterceptor>([this] { return tokens_; }, authFailures, clock));
}

HttpClientManager::~HttpClientManager() = default;

void HttpClientManager::setUserToken(std::optional<QString> token) { tokens_.userToken = nonEmpty(std::move(token)); }

void HttpClientManager::setLocationToken(std::optional<QString> token) {
    tokens_.locationToken = nonEmpty(std::move(token));
}
