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

// A success whose body is not the JSON object the call needs.
class SyncResponseTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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

private:
    QCoro::Task<QJsonValue> read(QString query);

    std::shared_ptr<RestClient> client_;
};
