#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>

class RestClient;
struct RestCallOptions;

// A success whose body is not the JSON object the call needs.
class SyncResponseTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A bootstrap page as it arrived: a large one as its JSON text, for the caller to read; else its object.
struct BootstrapPageBody {
    QByteArray text;
    QJsonObject object;
};

// The sync engine's one client of the POS sync tunnel: every call is a POST of the envelope
// {"method", "query", "data"} to the read or the write endpoint. Parameters go in a fixed order,
// each name and value percent-encoded; paths are the callers' constants. REST failures pass on.
class SyncRemoteDataSource {
public:
    explicit SyncRemoteDataSource(std::shared_ptr<RestClient> client);
    virtual ~SyncRemoteDataSource() = default;

    const std::shared_ptr<RestClient>& client() const { return client_; }

    virtual QCoro::Task<QJsonObject> fetchBootstrapBatch(std::optional<QString> cursor, int perPage, QString path,
                                                         std::optional<QStringList> syncTables);
    // The same request; a large answer comes as its text (see BootstrapPage::decodeText).
    virtual QCoro::Task<BootstrapPageBody> fetchBootstrapPage(std::optional<QString> cursor, int perPage, QString path,
                                                              std::optional<QStringList> syncTables);
    // A body that is not an object counts as an empty page.
    virtual QCoro::Task<QJsonObject> fetchChanges(std::optional<QString> lastSyncId);
    virtual QCoro::Task<QJsonArray> searchCustomers(QString query);
    // The personal access token when given, else the location token; always the idempotency key. The
    // data is the JSON text of an object, sent with its keys in the order written.
    virtual QCoro::Task<QJsonObject> pushOperation(std::optional<QString> accessToken, QString idempotencyKey,
                                                   QByteArray data, QString path);

    // "path?name=value&…", each name and value percent-encoded.
    static QString query(const QString& path, const QList<std::pair<QString, QString>>& params);
    static QJsonObject emptyChangesPage();
    // A bootstrap answer's object; SyncResponseTypeError for any other body.
    static QJsonObject bootstrapObject(const QJsonValue& body) {
        if (!body.isObject()) throw SyncResponseTypeError("fetchBootstrapBatch: the answer is not a JSON object");
        return body.toObject();
    }

private:
    static RestCallOptions readOptions(QString query);
    static QString bootstrapQuery(std::optional<QString> cursor, int perPage, const QString& path,
                                  const std::optional<QStringList>& syncTables);
    QCoro::Task<QJsonValue> read(QString query);

    std::shared_ptr<RestClient> client_;
};
