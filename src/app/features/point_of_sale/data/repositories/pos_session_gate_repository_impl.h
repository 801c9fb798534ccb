/*
 * Declares the gate's repository with its two collaborators only forward declared, so users of
 * this header need neither the database nor the network class.
 */
#pragma once

#include <memory>

#include "features/point_of_sale/domain/repositories/pos_session_gate_repository.h"

class PosSessionRemoteDataSource;
class SessionDao;

// The gate's sessions over the session table and the sync tunnel's close call.
class PosSessionGateRepositoryImpl final : public PosSessionGateRepository {
public:
    PosSessionGateRepositoryImpl(std::shared_ptr<SessionDao> sessions, std::shared_ptr<PosSessionRemoteDataSource> remote);

    QCoro::Task<Result<std::optional<PosGateSession>>> activeSession() override;
    // Takes the session from the caller and does not look up the active one.
    QCoro::Task<Result<void>> closeOnServer(PosGateSession session, qint64 userId, QString pin,
                                            std::optional<QString> reasonOfCashDifference,
                                            Money closingCashAmount) override;
    QCoro::Task<Result<void>> deleteAllSessions() override;

private:
    // Each running task gets its own copy of the pointer it needs. Neither pointer is checked
    // before use, so both must be non-null.
    std::shared_ptr<SessionDao> sessions_;
    std::shared_ptr<PosSessionRemoteDataSource> remote_;
};
