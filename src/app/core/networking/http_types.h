#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QCoroTask>
#include <QUrl>
#include <optional>
#include <utility>
#include <variant>

#include "core/helpers/ordered_json.h"
#include "core/networking/multipart_form.h"
#include "core/networking/token_source.h"

// Query parameters in order; a list value is sent as key[]=a&key[]=b.
using QueryParams = QList<std::pair<QString, QJsonValue>>;

// Sets a parameter, replacing an earlier one with the same key in its place.
void setParam(QueryParams& params, const QString& key, const QJsonValue& value);

// A request body: none, a JSON object, a multipart form, another JSON value (only central calls may
// send it), or a JSON object whose keys go out in the order written.
using RequestBody = std::variant<std::monostate, QJsonObject, MultipartForm, QJsonValue, OrderedJsonObject>;

// The per-request token choice and what the interceptor records.
struct RequestExtra {
    bool useLocationToken = false;
    bool useUserToken = false;
    bool usePAT = false;
    std::optional<QString> accessToken;  // a credential: never logged
    TokenSource usedToken = TokenSource::none;
    QDateTime startedAt;
};

// One request as it travels through the HTTP client and its interceptors.
struct HttpRequest {
    QByteArray method;
    QUrl url;
    QMap<QByteArray, QByteArray> headers;  // names as given; the interceptor sets the fixed ones
    RequestBody body;
    QueryParams queryParams;
    RequestExtra extra;
    // The answer's body is kept as bytes (a file download) instead of being decoded.
    bool keepBytes = false;
    // A success's body from kWorkerDecodeBytes up is kept as bytes for a caller that reads the JSON
    // itself; smaller bodies and every failure are decoded as usual.
    bool keepLargeJsonBytes = false;

    void setHeader(const QByteArray& name, const QByteArray& value);
    std::optional<QByteArray> header(const QByteArray& name) const;
    void removeHeader(const QByteArray& name);
    // The URL with the query parameters applied.
    QUrl fullUrl() const;
};

// One answer: status, headers (names in lower case) and the decoded data.
struct HttpResponse {
    int statusCode = 0;
    QMap<QByteArray, QByteArray> headers;
    QJsonValue data;          // the decoded JSON; the text of a non-JSON body; null for an empty one
    bool dataIsJson = false;  // data came from a JSON body (or the body was empty)
    QUrl url;                 // the URL that answered (after redirects)
    QByteArray bytes{};       // the body itself, only when the request asked to keep it (data is null then)

    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// Decodes an answer body without copying it again: JSON when it parses, else its text. A large
// body is parsed in slices on the worker threads (the caller waits); no Clock or QObject is read.
void decodeBody(const QByteArray& body, HttpResponse& into);
// Bodies from this size up are decoded off the UI thread by the HTTP client (a catalog page of 100
// items is about 20 KB; the hand-off costs less than parsing 16 KB).
inline constexpr qsizetype kWorkerDecodeBytes = 16 * 1024;
// decodeBody on a worker thread; the caller's thread runs its events meanwhile. Only `data` and
// `dataIsJson` are set.
QCoro::Task<HttpResponse> decodeBodyOnWorker(QByteArray body);
// The query text of the parameters, in order, percent-encoded.
QString encodeQuery(const QueryParams& params);
