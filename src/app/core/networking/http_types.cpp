/*
 * Turns request data into wire form and answer bytes into JSON values. Query parameters keep their
 * list order while being encoded into one query text, which fullUrl joins to whatever query the
 * URL already has. Header names are matched without regard to case. A body is tried as blank, then
 * as a JSON document, then as a bare scalar, and ends up as plain text when none of these fit.
 */
#include "core/networking/http_types.h"

#include <QCoroFuture>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>

#include "core/helpers/json_read.h"
#include "core/helpers/parallel_json.h"
#include "core/helpers/work_pool.h"

void setParam(QueryParams& params, const QString& key, const QJsonValue& value) {
    // Replacing in place keeps the parameter's position in the query. Only the first match
    // changes, so a key appended twice keeps its second entry.
    for (auto& param : params) {
        if (param.first == key) {
            param.second = value;
            return;
        }
    }
    params.append({key, value});
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value) {
    // The map's keys are case-sensitive, so without this removal "Accept" and "accept" would both
    // stay in the map.
    removeHeader(name);
    headers.insert(name, value);
}

std::optional<QByteArray> HttpRequest::header(const QByteArray& name) const {
    for (auto it = headers.cbegin(); it != headers.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) return it.value();
    return std::nullopt;
}

void HttpRequest::removeHeader(const QByteArray& name) {
    for (auto it = headers.begin(); it != headers.end();) {
        // erase returns the next entry, so the iterator must not be advanced again after a
        // removal.
        if (it.key().compare(name, Qt::CaseInsensitive) == 0) it = headers.erase(it);
        else ++it;
    }
}

namespace {
QByteArray encodePart(const QString& text) { return QUrl::toPercentEncoding(text); }

void appendParam(QByteArray& out, const QString& key, const QJsonValue& value) {
    // The separator depends on earlier output, so a skipped or empty list leaves no stray "&".
    if (!out.isEmpty()) out.append('&');
    // A null value is sent as the key with empty text, as in "key=".
    out.append(encodePart(key)).append('=').append(encodePart(value.isNull() ? QString() : json_read::text(value)));
}
}  // namespace

QString encodeQuery(const QueryParams& params) {
    QByteArray out;
    for (const auto& [key, value] : params) {
        if (value.isArray()) {
            // The brackets are percent-encoded with the key: tags with "a" and "b" gives
            // tags%5B%5D=a&tags%5B%5D=b. An empty list adds nothing.
            for (const QJsonValue& item : value.toArray()) appendParam(out, key + QStringLiteral("[]"), item);
        } else {
            appendParam(out, key, value);
        }
    }
    return QString::fromLatin1(out);
}

QUrl HttpRequest::fullUrl() const {
    if (queryParams.isEmpty()) return url;
    QUrl full = url;
    const QString extra = encodeQuery(queryParams);
    const QString existing = full.query(QUrl::FullyEncoded);
    // Both parts are percent-encoded already, so they are joined as text and set in strict mode.
    full.setQuery(existing.isEmpty() ? extra : existing + u'&' + extra, QUrl::StrictMode);
    return full;
}

void decodeBody(const QByteArray& body, HttpResponse& into) {
    if (body.trimmed().isEmpty()) {
        into.data = QJsonValue(QJsonValue::Null);
        into.dataIsJson = true;
        return;
    }
    // Without a value from the sliced parser, the body goes on to the ordinary parser below.
    if (std::optional<QJsonValue> parsed = parallel_json::parse(body)) {
        into.data = std::move(*parsed);
        into.dataIsJson = true;
        return;
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        into.data = doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
        into.dataIsJson = true;
        return;
    }
    // A bare JSON scalar ("ok", 5, true) is valid JSON too; only short bodies can be one.
    if (body.size() > 4096) {
        into.data = QString::fromUtf8(body);
        into.dataIsJson = false;
        return;
    }
    // Wrapping lets the document parser read a scalar: 5 becomes [5] and yields 5. The size check
    // keeps 1,2 as text, since [1,2] holds two items.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error == QJsonParseError::NoError && wrapped.array().size() == 1) {
        into.data = wrapped.array().first();
        into.dataIsJson = true;
        return;
    }
    into.data = QString::fromUtf8(body);
    into.dataIsJson = false;
}

QCoro::Task<HttpResponse> decodeBodyOnWorker(QByteArray body) {
    // The lambda holds its own QByteArray, so the bytes outlive any change on the caller's side
    // while the worker reads them.
    QFuture<HttpResponse> decoding = work_pool::start([body] {
        HttpResponse decoded;
        decodeBody(body, decoded);
        return decoded;
    });
    co_return co_await decoding;
}
