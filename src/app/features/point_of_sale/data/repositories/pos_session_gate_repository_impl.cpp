/*
 * Offers three session operations as results: reading the active session, closing one on the
 * server and deleting the stored ones. Free coroutines do the work, and the methods pass their
 * tasks to resultOf. Each coroutine holds its own shared_ptr, so a running task does not need this
 * repository to stay alive. Closing on the server does not delete stored sessions; that takes a
 * separate call.
 */
#include "features/point_of_sale/data/repositories/pos_session_gate_repository_impl.h"

#include "core/components/database/daos/session_dao.h"
#include "core/networking/result_of.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"

namespace {

// An empty token counts as none: the device mode picks the token then.
QCoro::Task<std::optional<PosGateSession>> readActive(std::shared_ptr<SessionDao> sessions) {
    const std::optional<db::PosSession> row = co_await sessions->getActiveSession();
    // No active session is a success with an empty value, not a failure.
    if (!row) co_return std::nullopt;
    std::optional<QString> token = row->personalAccessToken;
    // The remote data source tests only whether a token is present, so an empty one left here
    // would be sent as the session's own.
    if (token && token->isEmpty()) token.reset();
    co_return PosGateSession{row->id, std::move(token)};
}

QCoro::Task<> sendClose(std::shared_ptr<PosSessionRemoteDataSource> remote, PosGateSession session, qint64 userId,
                        QString pin, std::optional<QString> reasonOfCashDifference, Money closingCashAmount) {
    // Only the token member is moved out, so session.id is still valid in the same call. The
    // session object in the server's reply is dropped; completing without an exception is what
    // counts.
    co_await remote->closeSession(std::move(session.accessToken), userId, std::move(pin), session.id,
                                  std::move(reasonOfCashDifference), closingCashAmount);
}

QCoro::Task<> deleteAll(std::shared_ptr<SessionDao> sessions) { co_await sessions->deleteAllSessions(); }

}  // namespace

PosSessionGateRepositoryImpl::PosSessionGateRepositoryImpl(std::shared_ptr<SessionDao> sessions,
                                                           std::shared_ptr<PosSessionRemoteDataSource> remote)
    : sessions_(std::move(sessions)), remote_(std::move(remote)) {}

QCoro::Task<Result<std::optional<PosGateSession>>> PosSessionGateRepositoryImpl::activeSession() {
    return resultOf(readActive(sessions_));
}

QCoro::Task<Result<void>> PosSessionGateRepositoryImpl::closeOnServer(PosGateSession session, qint64 userId, QString pin,
                                                                      std::optional<QString> reasonOfCashDifference,
                                                                      Money closingCashAmount) {
    return resultOf(sendClose(remote_, std::move(session), userId, std::move(pin), std::move(reasonOfCashDifference),
                              closingCashAmount));
}

QCoro::Task<Result<void>> PosSessionGateRepositoryImpl::deleteAllSessions() { return resultOf(deleteAll(sessions_)); }
