#pragma once

#include <QMetaObject>

#include "core/networking/http_breadcrumb.h"
#include "core/services/error_tracking/sentry_event.h"

class HttpClient;
class SentryClient;

// The error-tracking form of one HTTP exchange: type and category "http", the method, the path
// and the status (or the failure's kind); level error for a failure or a status of 500 and up,
// warning for 400 to 499.
SentryBreadcrumb sentryBreadcrumbOf(const HttpBreadcrumb& exchange);

// Leaves a breadcrumb on the error-tracking client for every exchange of the HTTP client.
QMetaObject::Connection recordHttpBreadcrumbs(HttpClient& http, SentryClient& sentry);
