/*
 * Gathers the figures for closing a session and drives the outbox for its orders. The figures come
 * from load(), which reads the open session first, then asks the server, then takes one value of
 * the device's watched summary and the tender totals, and merges them all at the end. A server
 * error is logged and skipped. The outbox calls are thin forwards that do nothing where the sync
 * store or the engine is absent.
 */
#include "features/point_of_sale/application/close_session_use_case.h"

#include <QJsonDocument>
#include <QTimer>
#include <exception>
#include <qcorosignal.h>
#include <utility>

#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/detached.h"
#include "core/networking/result_of.h"
#include "core/services/logging/dev_log.h"
#include "core/sync/engine/sync_engine.h"
#include "features/point_of_sale/data/datasources/pos_session_remote_data_source.h"
#include "features/point_of_sale/view/close_session/close_session_figures.h"

namespace {

// The figures as the sheet opens: the server's summary (asked with the session's token; any failure
// means none) and always the device's own. None without an open session.
QCoro::Task<std::optional<CloseSessionData>> load(std::shared_ptr<SessionDao> sessionDao,
                                                  std::shared_ptr<PosSessionRemoteDataSource> remoteSource,
                                                  std::shared_ptr<OrdersDao> ordersDao) {
    // The references point into objects owned by the by-value parameters, which live in the
    // coroutine's frame, so they stay valid across every await below.
    SessionDao& sessions = *sessionDao;
    PosSessionRemoteDataSource& remote = *remoteSource;
    OrdersDao& orders = *ordersDao;
    const std::optional<db::PosSession> row = co_await sessions.getActiveSession();
    // Must come before the server is asked, since the token for that request is in this row.
    if (!row) co_return std::nullopt;
    const DevChannelLog trace = DevLog::channel(QStringLiteral("pos"));
    std::optional<QJsonObject> summary;
    try {
        summary = co_await remote.fetchSessionSummary(row->personalAccessToken);
        trace(QStringLiteral("[CloseSession] Using backend summary: ") +
              QString::fromUtf8(QJsonDocument(*summary).toJson(QJsonDocument::Compact)));
    } catch (const std::exception& error) {
        trace(QStringLiteral("[CloseSession] Backend summary failed (") + QString::fromUtf8(error.what()) +
              QStringLiteral("), using local DB"));
    }
    // The first value of the watched summary, then the watch ends.
    std::optional<SessionSalesSummary> local;
    {
        QObject context;
        // A zero timer resumes the coroutine from the event loop and not from inside the watch's
        // callback. It also covers a value delivered during the subscribing call itself: the
        // time-out cannot fire before the await below is in place.
        QTimer arrived;  // started by the first value; its time-out wakes this coroutine
        arrived.setSingleShot(true);
        bool got = false;
        // Declared last in the block, so it is destroyed first, before the flag, timer and context
        // that its callbacks use.
        db::WatchSubscription watch = sessions.watchSessionSummary(
            row->id, &context,
            [&](const std::optional<SessionSalesSummary>& value) {
                // The exchange returns the old flag: false for the first value, which is kept, and
                // true for later ones, which are ignored.
                if (std::exchange(got, true)) return;
                local = value;
                arrived.start(0);
            },
            [&](const db::DatabaseError&) {
                // An error has to wake the coroutine too, or the await would not end; the local
                // summary then stays empty.
                if (!std::exchange(got, true)) arrived.start(0);
            });
        co_await qCoro(&arrived, &QTimer::timeout);
    }
    const TenderTotals tenders = co_await orders.getTenderTotalsByMethod(row->id);
    co_return close_session_figures::fill(*row, summary, local, tenders);
}

}  // namespace

CloseSessionUseCase::CloseSessionUseCase(std::shared_ptr<SessionDao> sessions,
                                         std::shared_ptr<PosSessionRemoteDataSource> remote,
                                         std::shared_ptr<OrdersDao> orders, std::shared_ptr<SyncDao> sync,
                                         std::shared_ptr<SyncEngine> engine)
    : sessions_(std::move(sessions)), remote_(std::move(remote)), orders_(std::move(orders)), sync_(std::move(sync)),
      engine_(std::move(engine)) {}

QCoro::Task<Result<std::optional<CloseSessionData>>> CloseSessionUseCase::figures() {
    return resultOf(load(sessions_, remote_, orders_));
}

db::WatchSubscription CloseSessionUseCase::watchPendingOrders(qint64 sessionId, QObject* context,
                                                              std::function<void(const qint64&)> onValue) {
    // Without a sync store the subscription is an empty one and the callback is dropped uncalled.
    if (!sync_) return {};
    return sync_->watchPendingOrderCountForSession(sessionId, context, std::move(onValue));
}

db::WatchSubscription CloseSessionUseCase::watchFailedOrders(
    qint64 sessionId, QObject* context, std::function<void(const std::vector<SyncDao::FailedOrder>&)> onValue) {
    if (!sync_) return {};
    return sync_->watchFailedOrdersForSession(sessionId, context, std::move(onValue));
}

void CloseSessionUseCase::pushPending() {
    if (engine_) detached(engine_->triggerPush());
}

QCoro::Task<> CloseSessionUseCase::retry(std::vector<qint64> outboxIds) {
    if (!sync_) co_return;
    // Awaited before the push, so that the entries are already due when the drain starts.
    co_await sync_->retryNow(std::move(outboxIds));
    pushPending();
}
