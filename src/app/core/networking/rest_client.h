#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <optional>
#include <stdexcept>

#include "core/networking/http_types.h"

// A body of a type a non-central call cannot carry (only JSON objects and multipart forms).
class RestBodyTypeError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The options of one REST call.
struct RestCallOptions {
    RequestBody body;
    QueryParams queryParams;
    QMap<QByteArray, QByteArray> headers;  // extra headers (an idempotency key, ...)
    bool isCentral = false;                // central server; the body is sent exactly as given
    std::optional<QString> tenantOverride;
    bool useUserToken = false;
    bool useLocationToken = false;
    bool usePAT = false;
    std::optional<QString> accessToken;  // sent only with usePAT
    bool injectLocationId = true;
    // A large success is kept as its JSON text (HttpResponse::bytes), see HttpRequest.
    bool keepLargeJsonBytes = false;
};

// Every call to the tenant's server or the central server. Failures are thrown as REST exceptions
// (ServerException, CustomBackendException); a call that cannot be addressed throws the resolver's
// BaseUrlStateError, a wrong body type RestBodyTypeError, before anything is sent. A success is
// returned whatever its body (empty, text, JSON); only a caller that decodes it can refuse it.
class RestClient {
public:
    virtual ~RestClient() = default;

    virtual QCoro::Task<HttpResponse> sendRequest(QByteArray method, QString path, RestCallOptions options) = 0;

    // A GET is never central.
    QCoro::Task<HttpResponse> get(QString path, RestCallOptions options = {}) {
        options.isCentral = false;
        return sendRequest("GET", std::move(path), std::move(options));
    }
    QCoro::Task<HttpResponse> post(QString path, RestCallOptions options = {}) {
        return sendRequest("POST", std::move(path), std::move(options));
    }
    QCoro::Task<HttpResponse> put(QString path, RequestBody body) {
        RestCallOptions options;
        options.body = std::move(body);
        return sendRequest("PUT", std::move(path), std::move(options));
    }
};
