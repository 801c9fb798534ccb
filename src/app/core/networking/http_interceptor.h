#pragma once

#include <optional>

#include "core/networking/http_client_error.h"
#include "core/networking/http_types.h"

// One link of the HTTP client's interceptor chain; each hook runs in the order of registration.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;
    // Before sending: may set headers and record in the request's extra data.
    virtual void onRequest(HttpRequest& request) { (void)request; }
    // For every answer that arrives: an error rejects it, none lets it pass.
    virtual std::optional<HttpClientError> onResponse(const HttpRequest& request, const HttpResponse& response) {
        (void)request;
        (void)response;
        return std::nullopt;
    }
    // For every failure (transport errors and rejected answers); the error passes on unchanged.
    virtual void onError(const HttpRequest& request, const HttpClientError& error) {
        (void)request;
        (void)error;
    }
};
