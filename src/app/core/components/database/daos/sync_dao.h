#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/watch_hub.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"

class AppDatabase;

// The bookkeeping of the offline sync engine: the outbox with its states, retry back-off, priorities and
// dependencies; the id map; the change-feed cursor and push time; the first download's phase and
// per-dataset progress and their reset for a data reload; and the pending order count of a POS session.
//
// Every operation runs on the database's connection. The forms taking a DbConnection run synchronously
// inside a caller's transaction body.
class SyncDao {
public:
    static constexpr int kDefaultPendingLimit = 10;
    static constexpr qint64 kMaxRetryDelaySeconds = 300;
    static constexpr int kMaxErrorLength = 300;

    SyncDao(AppDatabase& database, Clock& clock);
    SyncDao(const SyncDao&) = delete;
    SyncDao& operator=(const SyncDao&) = delete;

    AppDatabase& database() const { return database_; }
    Clock& clock() const { return clock_; }

    // The retry delay after the given number of failed pushes: 2^attempts seconds, 1 to 300.
    static qint64 retryDelaySeconds(qint64 attempts);
    // The text kept in "last_error": the status and the server's message, one line, at most 300 characters.
    static QString failureText(std::optional<int> status, const QString& message);

    // Outbox. getPendingOps returns the due entries ("pending" or "failed" whose retry time has come) whose
    // dependency, if any, already has a server id; lower priority first, then older. The first call of a
    // run also puts entries left "sending" by an interrupted run back to "pending".
    QCoro::Task<std::vector<db::OutboxOp>> getPendingOps(int limit = kDefaultPendingLimit);
    QCoro::Task<> markSending(qint64 id);
    QCoro::Task<> markAcked(qint64 id);
    QCoro::Task<> markFailed(qint64 id, QString failure);
    // A failure that cannot pass by itself: the entry waits the longest back-off at once.
    QCoro::Task<> markStuck(qint64 id, QString failure);
    // The same with a failed push's HTTP status (if any) and message, kept as failureText gives them.
    QCoro::Task<> markFailed(qint64 id, std::optional<int> status, QString message);
    QCoro::Task<bool> isDependencyResolved(QString entityType, QString localId);
    // A retry time further ahead than the longest back-off means the clock was set back: due now.
    QCoro::Task<int> bringForwardFutureRetries();
    // Entries left "sending" go back to "pending" (their idempotency key keeps the resend safe).
    QCoro::Task<int> requeueInterruptedSends();

    // Id map.
    QCoro::Task<> insertIdMapping(QString entityType, QString localId);
    QCoro::Task<> setBackendId(QString backendId, QString entityType, QString localId);
    QCoro::Task<std::optional<QString>> getBackendId(QString entityType, QString localId);

    // Change-feed cursor and push time (row 1 of "sync_state").
    QCoro::Task<std::optional<QString>> getLastCursor();
    QCoro::Task<> updateCursor(QString cursor);
    QCoro::Task<> updateLastPushAt();

    // First full download.
    QCoro::Task<QString> getBootstrapPhase();
    db::WatchSubscription watchBootstrapPhase(QObject* context, std::function<void(const QString&)> onValue,
                                              std::function<void(const db::DatabaseError&)> onError = {});
    QCoro::Task<> setBootstrapPhase(QString phase);
    QCoro::Task<std::optional<db::DatasetSyncProgressData>> getDatasetProgress(QString datasetName);
    QCoro::Task<> updateDatasetProgress(QString datasetName, qint64 downloadedRecords, bool complete,
                                        std::optional<QString> nextCursor, std::optional<qint64> totalRecords);
    db::WatchSubscription watchAllDatasetProgress(
        QObject* context, std::function<void(const std::vector<db::DatasetSyncProgressData>&)> onValue,
        std::function<void(const db::DatabaseError&)> onError = {});
    QCoro::Task<bool> isBootstrapComplete();
    // Deletes the cursor, the phase and the progress, and the customers downloaded from the server.
    QCoro::Task<> resetForReload();
    // The catalog clear and the reset in one transaction, so a failure leaves neither half done.
    QCoro::Task<> clearCatalogAndResetForReload();

    // A session's order whose last send failed: its outbox entry, reference and the error kept.
    struct FailedOrder {
        qint64 outboxId = 0;
        QString reference;
        QString error;
        bool operator==(const FailedOrder&) const = default;
    };
    // The session's orders whose last send failed, oldest first, at once and on every change.
    db::WatchSubscription watchFailedOrdersForSession(qint64 posSessionId, QObject* context,
                                                      std::function<void(const std::vector<FailedOrder>&)> onValue,
                                                      std::function<void(const db::DatabaseError&)> onError = {});
    // Makes the given failed entries due now, whatever their back-off.
    QCoro::Task<int> retryNow(std::vector<qint64> outboxIds);

    // How many of the session's orders still wait in the outbox ("pending", "failed" or "sending").
    db::WatchSubscription watchPendingOrderCountForSession(qint64 posSessionId, QObject* context,
                                                           std::function<void(const qint64&)> onValue,
                                                           std::function<void(const db::DatabaseError&)> onError = {});

    // How many orders of any session still wait in the outbox ("pending", "failed" or "sending").
    QCoro::Task<int> countQueuedOrders();

    // Forms that join a caller's transaction.
    static std::vector<db::OutboxOp> pendingOps(db::DbConnection& c, int limit, const QDateTime& now);
    static int requeueInterruptedSends(db::DbConnection& c);
    static void markSending(db::DbConnection& c, qint64 id);
    static void markAcked(db::DbConnection& c, qint64 id);
    static int bringForwardFutureRetries(db::DbConnection& c, const QDateTime& now);
    static void insertIdMapping(db::DbConnection& c, const QString& entityType, const QString& localId);
    static void setBackendId(db::DbConnection& c, const QString& backendId, const QString& entityType,
                             const QString& localId);
    // The pair with its backend id, added when the file lacks it; one statement.
    static void recordBackendId(db::DbConnection& c, const QString& entityType, const QString& localId,
                                const QString& backendId);
    static std::optional<QString> getBackendId(db::DbConnection& c, const QString& entityType, const QString& localId);
    static void updateCursor(db::DbConnection& c, const QString& cursor, const QDateTime& now);
    static void resetForReload(db::DbConnection& c);

private:
    AppDatabase& database_;
    Clock& clock_;
    bool requeueDone_ = false;
};
