#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

#include "core/helpers/money.h"

class RestClient;

// A success reply without the object the call needs.
class PosSessionReplyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The two server calls of a POS session through the sync tunnel: closing it (write endpoint)
// and its summary (read endpoint). With the session's own token each call is sent with that
// token alone; without one the device mode picks it. Failures are raised to the caller.
class PosSessionRemoteDataSource {
public:
    explicit PosSessionRemoteDataSource(std::shared_ptr<RestClient> client);
    virtual ~PosSessionRemoteDataSource() = default;

    // The closed session as the server stores it (the reply's "session").
    virtual QCoro::Task<QJsonObject> closeSession(std::optional<QString> accessToken, qint64 userId, QString pin,
                                                  qint64 sessionId, std::optional<QString> reasonOfCashDifference,
                                                  Money closingCashAmount);
    // The session summary (the reply's "data").
    virtual QCoro::Task<QJsonObject> fetchSessionSummary(std::optional<QString> accessToken);

    // {"method", "query"[, "data"]}.
    static QJsonObject envelope(const QString& method, const QString& query, std::optional<QJsonObject> data = {});
    // A status outside 200 to 299 raises a CustomBackendException carrying the body.
    static void throwOnError(std::optional<int> statusCode, const QJsonObject& body);

private:
    QCoro::Task<QJsonObject> send(QString endpoint, QJsonObject body, std::optional<QString> accessToken, QString key);

    std::shared_ptr<RestClient> client_;
};
