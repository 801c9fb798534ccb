/*
 * Prepares outgoing requests and judges the status of their answers. onRequest leaves the token's
 * source in the request's extra, where onResponse finds it again when a 401 has to be reported.
 * Refused answers become errors that keep the status, the data and the URL for whoever handles
 * them.
 */
#include "core/networking/auth_interceptor.h"

#include "core/auth/auth_failure_stream.h"
#include "core/networking/rest_exceptions.h"
#include "core/services/logging/dev_log.h"

AuthInterceptor::AuthInterceptor(std::function<TokenState()> tokens, AuthFailureStream& failures, Clock& clock)
    : tokens_(std::move(tokens)), failures_(failures), clock_(clock) {}

void AuthInterceptor::onRequest(HttpRequest& request) {
    request.setHeader("Accept", "application/json");
    request.setHeader("X-Requested-With", "XMLHttpRequest");
    // The token state is fetched anew for each request, so a changed token applies from the next
    // request on. Without a chosen token no Authorization header is set here.
    const TokenChoice choice = chooseToken(request.extra, tokens_());
    if (choice.token) request.setHeader("Authorization", "Bearer " + choice.token->toUtf8());
    request.extra.usedToken = choice.source;
    request.extra.startedAt = clock_.now();
}

HttpClientError badResponseError(const HttpRequest& request, const HttpResponse& response) {
    HttpClientError error(HttpClientError::Kind::badResponse,
                          QStringLiteral("the server answered with status %1").arg(response.statusCode));
    error.statusCode = response.statusCode;
    error.data = response.data;
    error.dataIsJson = response.dataIsJson;
    error.uri = request.fullUrl().toString();
    return error;
}

std::optional<HttpClientError> AuthInterceptor::onResponse(const HttpRequest& request, const HttpResponse& response) {
    const int status = response.statusCode;
    // Redirect statuses such as 304 count as accepted too; 199 and 400 do not.
    if (status >= 200 && status <= 399) return std::nullopt;
    HttpClientError error = badResponseError(request, response);
    if (status == 401) {
        // Reports which token was used along with the URL, so a listener can tell which one was
        // refused.
        failures_.publish(UnauthorizedFailure{request.fullUrl().toString(), request.extra.usedToken});
        // A body that is not a JSON object counts as an empty one; its message is then undefined,
        // and the fixed session text below is used.
        const QJsonObject body = response.dataIsJson && response.data.isObject() ? response.data.toObject() : QJsonObject();
        const BilingualMessage message =
            BilingualMessage::fromMessageValue(body.value(QStringLiteral("message")))
                .value_or(BilingualMessage{QStringLiteral("Session expired"), QStringLiteral("انتهت صلاحية الجلسة")});
        error.cause = std::make_shared<UnauthorizedException>(message, body);
    }
    return error;
}

void AuthInterceptor::onError(const HttpRequest& request, const HttpClientError& error) {
    if (!DevLog::enabled) return;
    static const DevChannelLog trace = DevLog::channel(QStringLiteral("http"));
    // All four texts go into one arg call, so a percent sequence in the URL, such as %20, is not
    // taken for a placeholder as it could be with chained calls.
    trace(QStringLiteral("%1 %2 %3: %4")
              .arg(describe(error.kind()), QString::fromLatin1(request.method), request.fullUrl().toString(),
                   error.message()));
}
