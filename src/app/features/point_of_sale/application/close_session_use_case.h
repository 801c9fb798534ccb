#pragma once

#include <QCoroTask>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/helpers/result.h"
#include "features/point_of_sale/domain/entities/close_session_data.h"

class OrdersDao;
class PosSessionRemoteDataSource;
class SessionDao;
class SyncDao;
class SyncEngine;

// What the close-session sheet reads and starts: the open session's figures, the count of its
// orders still waiting to be sent, and one drain of the outbox.
class CloseSessionUseCase {
public:
    // The engine may be absent (tests): then nothing is pushed.
    CloseSessionUseCase(std::shared_ptr<SessionDao> sessions, std::shared_ptr<PosSessionRemoteDataSource> remote,
                        std::shared_ptr<OrdersDao> orders, std::shared_ptr<SyncDao> sync,
                        std::shared_ptr<SyncEngine> engine);

    // The server's summary where it gives a number (any failure of it means none), else the
    // device's own; none without an open session. A failure of the device's store is the result's.
    QCoro::Task<Result<std::optional<CloseSessionData>>> figures();
    // How many of the session's orders still wait in the outbox, at once and on every change.
    db::WatchSubscription watchPendingOrders(qint64 sessionId, QObject* context,
                                             std::function<void(const qint64&)> onValue);
    // The session's orders whose last send failed, with the error kept, at once and on every change.
    db::WatchSubscription watchFailedOrders(qint64 sessionId, QObject* context,
                                            std::function<void(const std::vector<SyncDao::FailedOrder>&)> onValue);
    // Starts one drain of the outbox, not waited for.
    void pushPending();
    // Makes the failed entries due now and starts a drain.
    QCoro::Task<> retry(std::vector<qint64> outboxIds);

private:
    std::shared_ptr<SessionDao> sessions_;
    std::shared_ptr<PosSessionRemoteDataSource> remote_;
    std::shared_ptr<OrdersDao> orders_;
    std::shared_ptr<SyncDao> sync_;
    std::shared_ptr<SyncEngine> engine_;
};
