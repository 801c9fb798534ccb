/*
 * Builds the tunnelled requests of the sync engine and unpacks their answers. A read becomes a
 * path with encoded parameters, wrapped in an envelope and posted to the pull endpoint with the
 * location token; a write wraps the caller's JSON text and goes to the push endpoint. The calls
 * differ in how they take an unexpected body: bootstrap and push throw, while changes and customer
 * search return something empty.
 */
#include "core/sync/data_sources/sync_remote_data_source.h"

#include <QJsonDocument>
#include <QUrl>

#include "core/env/env.h"
#include "core/helpers/ordered_json.h"
#include "core/networking/rest_client.h"

namespace {

// The text is encoded as UTF-8 bytes and the result is plain ASCII, so Latin-1 loses nothing: "a
// b&c" becomes "a%20b%26c".
QString encoded(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QJsonObject objectOrThrow(const QJsonValue& body, const char* call) {
    if (!body.isObject()) throw SyncResponseTypeError(std::string(call) + ": the answer is not a JSON object");
    return body.toObject();
}

}  // namespace

SyncRemoteDataSource::SyncRemoteDataSource(std::shared_ptr<RestClient> client) : client_(std::move(client)) {}

// The path is used as given, without encoding. "/sync" with limit 1000 and last_sync_id 42 gives
// "/sync?limit=1000&last_sync_id=42"; an empty list would still leave the "?" at the end.
QString SyncRemoteDataSource::query(const QString& path, const QList<std::pair<QString, QString>>& params) {
    QStringList pairs;
    for (const auto& [name, value] : params) pairs << encoded(name) + QLatin1Char('=') + encoded(value);
    return path + QLatin1Char('?') + pairs.join(QLatin1Char('&'));
}

QJsonObject SyncRemoteDataSource::emptyChangesPage() {
    return {{QStringLiteral("data"), QJsonObject{{QStringLiteral("items"), QJsonArray()},
                                                  {QStringLiteral("customers"), QJsonArray()},
                                                  {QStringLiteral("pos"), QJsonArray()}}},
            {QStringLiteral("has_more"), false},
            {QStringLiteral("last_sync_id"), QJsonValue(QJsonValue::Null)}};
}

RestCallOptions SyncRemoteDataSource::readOptions(QString query) {
    RestCallOptions options;
    // The real request is a GET described inside the body, although the HTTP call that carries it
    // is a POST.
    options.body = QJsonObject{{QStringLiteral("method"), QStringLiteral("get")}, {QStringLiteral("query"), query}};
    options.useLocationToken = true;
    return options;
}

// The query is taken by value so that the coroutine frame owns it, whatever the caller does with
// its own string.
QCoro::Task<QJsonValue> SyncRemoteDataSource::read(QString query) {
    const HttpResponse response = co_await client_->post(Env::posSyncPull(), readOptions(std::move(query)));
    co_return response.data;
}

// Without a cursor the parameter is left out rather than sent empty. The same holds for the table
// list, but a list that is present and empty is still sent, as "[]".
QString SyncRemoteDataSource::bootstrapQuery(std::optional<QString> cursor, int perPage, const QString& path,
                                             const std::optional<QStringList>& syncTables) {
    QList<std::pair<QString, QString>> params;
    params.append({QStringLiteral("per_page"), QString::number(perPage)});
    if (cursor) params.append({QStringLiteral("cursor"), *cursor});
    if (syncTables) {
        // The list travels as one compact JSON array, which query() then encodes: ["items","pos"]
        // arrives as %5B%22items%22%2C%22pos%22%5D.
        const QByteArray list = QJsonDocument(QJsonArray::fromStringList(*syncTables)).toJson(QJsonDocument::Compact);
        params.append({QStringLiteral("sync-tables"), QString::fromUtf8(list)});
    }
    return query(path, params);
}

QCoro::Task<QJsonObject> SyncRemoteDataSource::fetchBootstrapBatch(std::optional<QString> cursor, int perPage,
                                                                   QString path, std::optional<QStringList> syncTables) {
    const QJsonValue body = co_await read(bootstrapQuery(std::move(cursor), perPage, path, syncTables));
    co_return bootstrapObject(body);
}

QCoro::Task<BootstrapPageBody> SyncRemoteDataSource::fetchBootstrapPage(std::optional<QString> cursor, int perPage,
                                                                        QString path,
                                                                        std::optional<QStringList> syncTables) {
    RestCallOptions options = readOptions(bootstrapQuery(std::move(cursor), perPage, path, syncTables));
    // Asks the client to hand over a large JSON answer as bytes, so the choice between the two
    // forms is made there and only read off below.
    options.keepLargeJsonBytes = true;
    const HttpResponse response = co_await client_->post(Env::posSyncPull(), std::move(options));
    // Text is passed on without checking that it holds an object; whoever decodes it must do that.
    // Only the parsed form goes through bootstrapObject(), which throws for anything else.
    if (!response.bytes.isEmpty()) co_return BootstrapPageBody{response.bytes, {}};
    co_return BootstrapPageBody{{}, bootstrapObject(response.data)};
}

QCoro::Task<QJsonObject> SyncRemoteDataSource::fetchChanges(std::optional<QString> lastSyncId) {
    QList<std::pair<QString, QString>> params;
    params.append({QStringLiteral("limit"), QStringLiteral("1000")});
    if (lastSyncId) params.append({QStringLiteral("last_sync_id"), *lastSyncId});
    const QString target = query(QStringLiteral("/sync"), params);
    const QJsonValue body = co_await read(target);
    co_return body.isObject() ? body.toObject() : emptyChangesPage();
}

QCoro::Task<QJsonArray> SyncRemoteDataSource::searchCustomers(QString text) {
    QList<std::pair<QString, QString>> params;
    params.append({QStringLiteral("search"), text});
    params.append({QStringLiteral("per_page"), QStringLiteral("100")});
    const QString path = query(QStringLiteral("/customers"), params);
    const QJsonValue body = co_await read(path);
    // Two shapes are accepted: "data" as the list itself, or as an object with the list under
    // "customers". Any other body ends as an empty array, because Qt's conversions give empty
    // values on a type mismatch, so a malformed answer looks the same as no match.
    const QJsonValue data = body.toObject().value(QStringLiteral("data"));
    if (data.isArray()) co_return data.toArray();
    co_return data.toObject().value(QStringLiteral("customers")).toArray();
}

QCoro::Task<QJsonObject> SyncRemoteDataSource::pushOperation(std::optional<QString> accessToken,
                                                             QString idempotencyKey, QByteArray data, QString path) {
    RestCallOptions options;
    OrderedJsonObject envelope;
    envelope.insert(QStringLiteral("method"), QStringLiteral("post")).insert(QStringLiteral("query"), path);
    // The operation is inserted as the text it already is. Parsing it into a QJsonObject would
    // sort its keys and lose the order written.
    envelope.insertRaw(QStringLiteral("data"), std::move(data));
    options.body = std::move(envelope);
    // Exactly one kind of token is chosen; a personal token that is present but empty still counts
    // as given.
    if (accessToken) {
        options.usePAT = true;
        options.accessToken = accessToken;
    } else {
        options.useLocationToken = true;
    }
    // The key belongs to the operation and comes from the caller, so repeating a push as the same
    // operation means passing the same key again.
    options.headers.insert(QByteArrayLiteral("Idempotency-Key"), idempotencyKey.toUtf8());
    const HttpResponse response = co_await client_->post(Env::posSyncPush(), std::move(options));
    // A throw here comes after the request was answered, so it does not show that the write was
    // not carried out.
    co_return objectOrThrow(response.data, "pushOperation");
}
