/*
 * Posts a small JSON envelope to a sync endpoint and takes one named object out of the reply.
 * Closing and summary differ only in endpoint, envelope and reply key, and both leave the rest to
 * send. There the reply is checked in a fixed order: JSON object first, then status, then the
 * wanted key. A failed check leaves as an exception through the awaiting caller, so a returned
 * object has passed all three.
 */
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"

#include "core/env/env.h"
#include "core/networking/rest_client.h"
#include "core/networking/rest_exceptions.h"

PosSessionRemoteDataSource::PosSessionRemoteDataSource(std::shared_ptr<RestClient> client)
    : client_(std::move(client)) {}

QJsonObject PosSessionRemoteDataSource::envelope(const QString& method, const QString& query,
                                                 std::optional<QJsonObject> data) {
    QJsonObject body{{QStringLiteral("method"), method}, {QStringLiteral("query"), query}};
    // Without data the body has no "data" key at all, rather than a null one.
    if (data) body.insert(QStringLiteral("data"), *data);
    return body;
}

void PosSessionRemoteDataSource::throwOnError(std::optional<int> statusCode, const QJsonObject& body) {
    // A reply without a status counts as a failure too: 204 returns here, while 302, 500 and an
    // empty status go on to the throw.
    if (statusCode && *statusCode >= 200 && *statusCode <= 299) return;
    throw CustomBackendException(customBackendMessage(body.value(QStringLiteral("message"))), statusCode, body);
}

QCoro::Task<QJsonObject> PosSessionRemoteDataSource::send(QString endpoint, QJsonObject body,
                                                          std::optional<QString> accessToken, QString key) {
    RestCallOptions options;
    options.body = std::move(body);
    // Only presence is tested, so an empty token would still be sent as the session's own; callers
    // pass none instead.
    if (accessToken) {
        options.usePAT = true;
        options.accessToken = std::move(accessToken);
    }
    const HttpResponse response = co_await client_->post(std::move(endpoint), std::move(options));
    // Comes before the status check, so an error status with a non-object body is raised as
    // PosSessionReplyError, without its status code.
    if (!response.data.isObject())
        throw PosSessionReplyError("The session reply is not a JSON object");
    const QJsonObject reply = response.data.toObject();
    throwOnError(response.statusCode, reply);
    const QJsonValue value = reply.value(key);
    // A missing key reads as an undefined value, so absent, null and array values fail alike.
    if (!value.isObject())
        throw PosSessionReplyError(QStringLiteral("The session reply has no \"%1\" object").arg(key).toStdString());
    co_return value.toObject();
}

QCoro::Task<QJsonObject> PosSessionRemoteDataSource::closeSession(std::optional<QString> accessToken, qint64 userId,
                                                                  QString pin, qint64 sessionId,
                                                                  std::optional<QString> reasonOfCashDifference,
                                                                  Money closingCashAmount) {
    // The reason is written even when there is none, as JSON null, so a close request has the same
    // five keys each time.
    const QJsonObject data{
        {QStringLiteral("pin"), pin},
        {QStringLiteral("closing_cash_amount"), closingCashAmount.toJson()},
        {QStringLiteral("pos_session_id"), sessionId},
        {QStringLiteral("user_id"), userId},
        {QStringLiteral("reason_of_cash_difference"),
         reasonOfCashDifference ? QJsonValue(*reasonOfCashDifference) : QJsonValue(QJsonValue::Null)}};
    co_return co_await send(Env::posSyncPush(),
                            envelope(QStringLiteral("post"), QStringLiteral("/closeSession"), data),
                            std::move(accessToken), QStringLiteral("session"));
}

QCoro::Task<QJsonObject> PosSessionRemoteDataSource::fetchSessionSummary(std::optional<QString> accessToken) {
    co_return co_await send(Env::posSyncPull(), envelope(QStringLiteral("get"), QStringLiteral("/sessionSummary")),
                            std::move(accessToken), QStringLiteral("data"));
}
