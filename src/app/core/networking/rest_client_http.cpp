/*
 * Builds an HttpRequest from a REST call's options and sends it through the HTTP client.
 * sendRequest takes one session snapshot, and prepare fills headers, body and URL from it. The
 * order inside prepare matters: the tenant is put into the body first, because the base URL is
 * resolved from the finished body. HTTP client errors are then converted by toRestException and
 * raised to the awaiting caller.
 */
#include "core/networking/rest_client_http.h"

#include "core/networking/rest_exceptions.h"

namespace {

// QJsonObject::value gives undefined for a missing key, so a missing key and an explicit null are
// treated alike.
bool isAbsentOrNull(const QJsonValue& value) { return value.isUndefined() || value.isNull(); }

// Copies the caller's body and adds the tenant and the bound location, as the server expects.
RequestBody injectSession(const RequestBody& body, const std::optional<QString>& tenant,
                          std::optional<int> locationId, bool injectLocationId) {
    if (const auto* form = std::get_if<MultipartForm>(&body)) {
        MultipartForm copy = *form;
        // With no tenant the field is left out, while the JSON branches below send an explicit
        // null.
        if (!copy.hasField(QStringLiteral("tenant")) && tenant) copy.addField(QStringLiteral("tenant"), *tenant);
        if (injectLocationId && !copy.hasField(QStringLiteral("location_id")))
            copy.addField(QStringLiteral("location_id"), locationId ? QString::number(*locationId) : QString());
        return copy;
    }
    if (const auto* ordered = std::get_if<OrderedJsonObject>(&body)) {
        OrderedJsonObject copy = *ordered;
        // Here the presence of the key decides, while the plain object branch below also replaces
        // a null value.
        if (!copy.contains(QStringLiteral("tenant")))
            copy.insert(QStringLiteral("tenant"), tenant ? QJsonValue(*tenant) : QJsonValue(QJsonValue::Null));
        if (injectLocationId && !copy.contains(QStringLiteral("location_id")))
            copy.insert(QStringLiteral("location_id"), locationId ? QJsonValue(*locationId) : QJsonValue(QString()));
        return copy;
    }
    // A bare JSON value is refused even when it holds an object, since only the object and form
    // alternatives are extended here. The throw comes from prepare, so nothing has been sent yet.
    if (std::holds_alternative<QJsonValue>(body))
        throw RestBodyTypeError("RestClientHttp: a non-central body must be a JSON object or a multipart form");
    // A call without a body starts from an empty object, so it still carries the session. With
    // tenant "acme", location 7 and injection on, it sends {"location_id":7,"tenant":"acme"};
    // without a location, location_id is an empty string.
    QJsonObject copy = std::holds_alternative<QJsonObject>(body) ? std::get<QJsonObject>(body) : QJsonObject();
    const QString tenantKey = QStringLiteral("tenant");
    if (isAbsentOrNull(copy.value(tenantKey)))
        copy.insert(tenantKey, tenant ? QJsonValue(*tenant) : QJsonValue(QJsonValue::Null));
    const QString locationKey = QStringLiteral("location_id");
    if (injectLocationId && isAbsentOrNull(copy.value(locationKey)))
        copy.insert(locationKey, locationId ? QJsonValue(*locationId) : QJsonValue(QString()));
    return copy;
}

}  // namespace

RestClientHttp::RestClientHttp(HttpClient& client, std::shared_ptr<const BaseUrlResolver> resolver,
                               std::shared_ptr<const SessionSnapshotSource> snapshots)
    : client_(&client), resolver_(std::move(resolver)), snapshots_(std::move(snapshots)) {}

HttpRequest RestClientHttp::prepare(const QByteArray& method, const QString& path, const RestCallOptions& options,
                                    const AppSessionSnapshot* snapshot) const {
    HttpRequest request;
    request.method = method;
    request.headers = options.headers;
    request.setHeader("Content-Type", "application/json");
    request.queryParams = options.queryParams;
    request.keepLargeJsonBytes = options.keepLargeJsonBytes;
    request.extra = RequestExtra{options.useLocationToken, options.useUserToken, options.usePAT, options.accessToken,
                                 TokenSource::none, {}};

    // The caller's override wins over the session's active tenant. Without a snapshot and an
    // override, the tenant stays empty.
    std::optional<QString> tenant = options.tenantOverride;
    if (!tenant && snapshot && snapshot->activeTenant) tenant = snapshot->activeTenant->id;
    std::optional<int> locationId;
    if (snapshot && snapshot->location) locationId = snapshot->location->id;

    request.body = options.isCentral ? options.body
                                     : injectSession(options.body, tenant, locationId, options.injectLocationId);
    // Read from request.body rather than options.body, so that the resolver sees the tenant added
    // above. It stays empty for a multipart form.
    std::optional<QJsonObject> jsonBody;
    if (const auto* object = std::get_if<QJsonObject>(&request.body)) jsonBody = *object;
    // An ordered body names its tenant as the session does (it never carries one of its own).
    if (std::holds_alternative<OrderedJsonObject>(request.body) && tenant) jsonBody = QJsonObject{{QStringLiteral("tenant"), *tenant}};

    // The test is on the bare prefix, so a relative path such as "httpfoo/bar" also enters here
    // and is refused below for having no host.
    if (path.startsWith(QStringLiteral("http"))) {
        const QUrl url(path, QUrl::StrictMode);
        // The base is resolved from the same inputs as a relative path would be, so the origin
        // compared is the one this very call would use.
        const QUrl base = resolver_->baseUrl(jsonBody, options.isCentral, options.tenantOverride, snapshot);
        if (!url.isValid() || url.host().isEmpty() || !sameOrigin(url, base))
            throw ClientException(kForeignAddress, std::nullopt, QStringLiteral("absolute URL outside the server's origin"));
        request.url = url;
    } else {
        request.url = resolver_->resolveUrl(jsonBody, options.isCentral, path, options.tenantOverride, snapshot);
    }
    return request;
}

QCoro::Task<HttpResponse> RestClientHttp::sendRequest(QByteArray method, QString path, RestCallOptions options) {
    // The shared pointer keeps this one snapshot alive while the request is built, so tenant and
    // location come from the same session state. Without a source, the request is built with no
    // session.
    const AppSessionSnapshotPtr snapshot = snapshots_ ? snapshots_->currentSnapshot() : nullptr;
    HttpRequest request = prepare(method, path, options, snapshot.get());
    // A QPointer becomes null when its object is destroyed, so a call made after the client is
    // gone ends in an exception and not in a dangling pointer.
    QPointer<HttpClient> client = client_;
    if (!client) throw ServerException(getFailure(FailureStrings::SERVER_ERROR), std::nullopt, QStringLiteral("no HTTP client"));

    // Holds the converted error beyond the handler; the virtual raise() then throws it with its
    // exact type. Only HttpClientError is converted, and other exceptions pass through unchanged.
    std::shared_ptr<const RestClientException> failure;
    HttpResponse response;
    try {
        response = co_await client->fetch(std::move(request));
    } catch (const HttpClientError& error) {
        failure = toRestException(error);
    }
    if (failure) failure->raise();
    // A success passes whatever its body; only a caller that decodes the body can find it unusable.
    co_return response;
}
