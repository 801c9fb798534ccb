/*
 * Turns each finished HTTP exchange into a breadcrumb and hands it to the error-tracking client,
 * where it waits to travel with a later event. The conversion is a pure function; the connection
 * only forwards its result.
 */
#include "core/services/error_tracking/http_breadcrumbs.h"

#include "core/networking/http_client.h"
#include "core/services/error_tracking/sentry_client.h"

SentryBreadcrumb sentryBreadcrumbOf(const HttpBreadcrumb& exchange) {
    SentryBreadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("http");
    breadcrumb.category = QStringLiteral("http");
    breadcrumb.data.insert(QStringLiteral("method"), QString::fromLatin1(exchange.method));
    breadcrumb.data.insert(QStringLiteral("url"), exchange.path);
    if (exchange.statusCode) breadcrumb.data.insert(QStringLiteral("status_code"), *exchange.statusCode);
    if (!exchange.failure.isEmpty()) breadcrumb.data.insert(QStringLiteral("reason"), exchange.failure);
    // An exchange without a status counts as 0, so a failure with no answer falls into the error
    // branch below. A failure with 404 is a warning, one with 200 an error, and a clean 200 keeps
    // the default level.
    const int status = exchange.statusCode.value_or(0);
    if (!exchange.failure.isEmpty() && status < 400) breadcrumb.level = SentryLevel::error;
    else if (status >= 500) breadcrumb.level = SentryLevel::error;
    else if (status >= 400) breadcrumb.level = SentryLevel::warning;
    return breadcrumb;
}

QMetaObject::Connection recordHttpBreadcrumbs(HttpClient& http, SentryClient& sentry) {
    // With the client as the context object, Qt drops the connection when either side is
    // destroyed, so the captured reference can't dangle.
    return QObject::connect(&http, &HttpClient::exchanged, &sentry,
                            [&sentry](const HttpBreadcrumb& exchange) { sentry.addBreadcrumb(sentryBreadcrumbOf(exchange)); });
}
