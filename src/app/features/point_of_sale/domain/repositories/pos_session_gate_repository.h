#pragma once

#include <QCoroTask>
#include <QString>
#include <optional>

#include "core/helpers/money.h"
#include "core/helpers/result.h"

// The active cash session as the gate needs it: its id, and its own access token when it has one.
struct PosGateSession {
    qint64 id = 0;
    std::optional<QString> accessToken;
    bool operator==(const PosGateSession&) const = default;
};

// The session gate's operations: the local session rows, and the server that closes a session.
class PosSessionGateRepository {
public:
    virtual ~PosSessionGateRepository() = default;
    // The first open session row; none without one.
    virtual QCoro::Task<Result<std::optional<PosGateSession>>> activeSession() = 0;
    // Asks the server to close the session with the cashier's employee id, PIN and counted cash.
    virtual QCoro::Task<Result<void>> closeOnServer(PosGateSession session, qint64 userId, QString pin,
                                                    std::optional<QString> reasonOfCashDifference,
                                                    Money closingCashAmount) = 0;
    // Deletes every local session row.
    virtual QCoro::Task<Result<void>> deleteAllSessions() = 0;
};
