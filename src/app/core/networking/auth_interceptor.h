#pragma once

#include <functional>

#include "core/helpers/clock.h"
#include "core/networking/http_interceptor.h"
#include "core/networking/token_choice.h"

class AuthFailureStream;

// Adds the fixed headers and the bearer token, lets 200 to 399 pass, and rejects every other
// status; a 401 is published on the auth-failure stream first. Never logs a header or a body.
class AuthInterceptor final : public HttpInterceptor {
public:
    AuthInterceptor(std::function<TokenState()> tokens, AuthFailureStream& failures, Clock& clock);

    void onRequest(HttpRequest& request) override;
    std::optional<HttpClientError> onResponse(const HttpRequest& request, const HttpResponse& response) override;
    void onError(const HttpRequest& request, const HttpClientError& error) override;

private:
    std::function<TokenState()> tokens_;
    AuthFailureStream& failures_;
    Clock& clock_;
};

// The rejection of an answer with a refused status (the 401 one carries its UnauthorizedException).
HttpClientError badResponseError(const HttpRequest& request, const HttpResponse& response);
