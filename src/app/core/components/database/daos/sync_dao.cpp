/*
 * Keeps the state of the exchange with the server: the outbox of changes to send, the map from
 * local to server ids, the pull cursor and the progress of the first full download. An outbox
 * entry moves from pending to sending, and from there it is either deleted by markAcked or set to
 * failed with a later retry time, after which pendingOps offers it again. An entry that depends on
 * a record is held back until the id map has that record's server id. Task methods read the clock
 * when they are called and do their SQL in AppDatabase::run; the static forms can join a caller's
 * transaction.
 */
#include "core/components/database/daos/sync_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/dao_support.h"

#include <algorithm>

using db::DbConnection;

namespace {

// The same words are written out inside kPendingSql, so a status renamed here must be renamed
// there too.
const QString kPending = QStringLiteral("pending");
const QString kSending = QStringLiteral("sending");
const QString kFailed = QStringLiteral("failed");
const QString kNotStarted = QStringLiteral("not_started");
const QString kInProgress = QStringLiteral("in_progress");
const QString kCompleted = QStringLiteral("completed");

// Due entries; an entry waiting on a record that has no server id yet stays out, so that independent
// entries behind it are not starved.
const QString kPendingSql = QStringLiteral(
    "SELECT \"outbox_ops\".* FROM \"outbox_ops\" "
    "WHERE \"outbox_ops\".\"status\" IN ('pending', 'failed') AND \"outbox_ops\".\"next_retry_at\" <= ?1 "
    "AND (\"outbox_ops\".\"depends_on_type\" IS NULL OR \"outbox_ops\".\"depends_on_local_id\" IS NULL "
    "OR EXISTS (SELECT 1 FROM \"id_map\" WHERE \"id_map\".\"entity_type\" = \"outbox_ops\".\"depends_on_type\" "
    "AND \"id_map\".\"local_id\" = \"outbox_ops\".\"depends_on_local_id\" AND \"id_map\".\"backend_id\" IS NOT NULL)) "
    "ORDER BY \"outbox_ops\".\"priority\" ASC, \"outbox_ops\".\"created_at\" ASC, \"outbox_ops\".\"id\" ASC "
    "LIMIT ?2");

// Order ids are numbers while entity_id is text, hence the cast. The inner join leaves out entries
// whose order is not in this database. The parameters are bound by position: type, three statuses,
// session.
const QString kPendingOrderCountSql = QStringLiteral(
    "SELECT COUNT(*) AS c FROM outbox_ops INNER JOIN orders ON outbox_ops.entity_id = CAST(orders.id AS TEXT) "
    "WHERE outbox_ops.type = ? AND outbox_ops.status IN (?, ?, ?) AND orders.pos_session_id = ?");

// Has no join to the orders, so it counts over all sessions and includes entries whose order row
// is gone.
const QString kQueuedOrderCountSql =
    QStringLiteral("SELECT COUNT(*) AS c FROM outbox_ops WHERE type = ? AND status IN (?, ?, ?)");

// The join supplies the session and the reference number, neither of which is read from the outbox
// entry. Sorting by outbox id keeps the list steady as errors and retry times change.
const QString kFailedOrdersSql = QStringLiteral(
    "SELECT outbox_ops.id AS outbox_id, orders.reference_number AS reference, outbox_ops.last_error AS error "
    "FROM outbox_ops INNER JOIN orders ON outbox_ops.entity_id = CAST(orders.id AS TEXT) "
    "WHERE outbox_ops.type = ? AND outbox_ops.status = ? AND orders.pos_session_id = ? ORDER BY outbox_ops.id");

const QString kBootstrapPhaseSql = QStringLiteral("SELECT \"phase\" FROM \"bootstrap_state\" WHERE \"id\" = 1");

db::Col outboxCol(const char* name) { return db::OutboxOp::table().col(QString::fromLatin1(name)); }
db::Col idMapCol(const char* name) { return db::IdMapData::table().col(QString::fromLatin1(name)); }

// Both columns are needed to name a record: an order and a customer may each have the local id
// "5". The && here joins two SQL conditions and is not evaluated as a C++ test.
db::Expr idMapPair(const QString& entityType, const QString& localId) {
    return idMapCol("entity_type").eq(entityType) && idMapCol("local_id").eq(localId);
}

// A missing row and a NULL phase both read as not_started, so a new database or one after
// resetForReload needs no row written first.
QString bootstrapPhase(DbConnection& c) {
    const auto rows = c.query(kBootstrapPhaseSql);
    if (rows.empty()) return kNotStarted;
    return rows.front().text(QStringLiteral("phase")).value_or(kNotStarted);
}

}  // namespace

SyncDao::SyncDao(AppDatabase& database, Clock& clock) : database_(database), clock_(clock) {}

// Doubles the wait with each failed attempt: 1 gives 2 seconds, 3 gives 8 and 8 gives 256, unless
// the cap is lower. From 9 on the cap is returned directly, which also keeps the shift from
// overflowing for a large count.
qint64 SyncDao::retryDelaySeconds(qint64 attempts) {
    if (attempts <= 0) return 1;
    if (attempts >= 9) return kMaxRetryDelaySeconds;
    return std::min<qint64>(kMaxRetryDelaySeconds, qint64{1} << attempts);
}

// Keeps the first line with its white space collapsed. Status 503 with "Busy" and further lines
// gives "HTTP 503: Busy"; with an empty message it gives "HTTP 503". The cut comes last, so the
// prefix counts towards the limit.
QString SyncDao::failureText(std::optional<int> status, const QString& message) {
    QString line = message.section(QLatin1Char('\n'), 0, 0).simplified();
    if (status) line = QStringLiteral("HTTP %1").arg(*status) + (line.isEmpty() ? QString() : QStringLiteral(": ") + line);
    if (line.size() > kMaxErrorLength) line = line.left(kMaxErrorLength);
    return line;
}

// Outbox.

std::vector<db::OutboxOp> SyncDao::pendingOps(DbConnection& c, int limit, const QDateTime& now) {
    // The time is bound in whole seconds and compared with <=, so an entry due in this very second
    // is included. SQLite takes a negative limit as no limit.
    return c.selectMapped<db::OutboxOp>(kPendingSql, {dao::seconds(now), static_cast<qint64>(limit)});
}

// An entry left in sending by a run that ended before the answer came would otherwise stay there,
// as kPendingSql does not select that status. Attempts and retry time are kept. Calling this while
// a send is under way would put that entry on offer a second time.
int SyncDao::requeueInterruptedSends(DbConnection& c) {
    db::OutboxOpsCompanion values;
    values.status = kPending;
    return c.update(values, outboxCol("status").eq(kSending));
}

// The first call also requeues interrupted sends. This is a plain function and not a coroutine, so
// the flag is set at the call, before the work runs; a second call that overlaps the first
// therefore does not requeue entries that are being sent by then.
QCoro::Task<std::vector<db::OutboxOp>> SyncDao::getPendingOps(int limit) {
    const bool requeue = !requeueDone_;
    requeueDone_ = true;
    const QDateTime now = clock_.now();
    auto work = [limit, now, requeue](DbConnection& c) {
        // Must come before the read, so that the requeued entries can be part of this batch.
        if (requeue) requeueInterruptedSends(c);
        return pendingOps(c, limit, now);
    };
    return database_.run(std::move(work));
}

QCoro::Task<int> SyncDao::requeueInterruptedSends() {
    // Tells getPendingOps that this is done; otherwise its first call would reset entries marked
    // as sending in the meantime.
    requeueDone_ = true;
    auto work = [](DbConnection& c) { return requeueInterruptedSends(c); };
    return database_.run(std::move(work));
}

// Takes the entry out of reach of pendingOps until it is acknowledged, failed or requeued. The
// retry time and the attempts are left as they are.
void SyncDao::markSending(DbConnection& c, qint64 id) {
    db::OutboxOpsCompanion values;
    values.status = kSending;
    c.update(values, outboxCol("id").eq(id));
}

QCoro::Task<> SyncDao::markSending(qint64 id) {
    auto work = [id](DbConnection& c) { markSending(c, id); };
    return database_.run(std::move(work));
}

// The retry times set by markFailed and markStuck lie at most kMaxRetryDelaySeconds ahead, so a
// later one means that the clock has moved back since. If it went back a day, such an entry would
// wait that extra day; here it becomes due at once. A time exactly at the limit is left alone.
int SyncDao::bringForwardFutureRetries(DbConnection& c, const QDateTime& now) {
    db::OutboxOpsCompanion values;
    values.nextRetryAt = now;
    return c.update(values, outboxCol("next_retry_at").gt(dao::seconds(now.addSecs(kMaxRetryDelaySeconds))));
}

QCoro::Task<int> SyncDao::bringForwardFutureRetries() {
    const QDateTime now = clock_.now();
    auto work = [now](DbConnection& c) { return bringForwardFutureRetries(c, now); };
    return database_.run(std::move(work));
}

// A delivered entry is deleted and not given a final status, which is why the queue counts can
// simply count rows.
void SyncDao::markAcked(DbConnection& c, qint64 id) {
    static const QString sql = QStringLiteral("DELETE FROM \"outbox_ops\" WHERE \"id\" = ?1");
    c.execute(sql, {id});
    // The delete is raw SQL, so the change is announced by hand for the watches on the outbox.
    // getChanges is about the statement just run, so nothing may come between the two; an unknown
    // id deletes nothing and announces nothing.
    if (c.database().getChanges() > 0) c.announce(db::OutboxOp::table().name());
}

QCoro::Task<> SyncDao::markAcked(qint64 id) {
    auto work = [id](DbConnection& c) { markAcked(c, id); };
    return database_.run(std::move(work));
}

// Counts the attempt and sets the next one by retryDelaySeconds. An entry with 2 earlier attempts
// is stored with 3 and becomes due 8 seconds after now, if the cap allows. The wait starts from
// the time of the call, not from when the work runs.
QCoro::Task<> SyncDao::markFailed(qint64 id, QString failure) {
    const QDateTime now = clock_.now();
    QString text = failureText(std::nullopt, failure);
    auto work = [id, now, text](DbConnection& c) {
        // The stored count is read in the same piece of work that writes it back, so the caller
        // does not have to pass a count that may be out of date.
        const auto entry = c.selectSingle<db::OutboxOp>(dao::where(outboxCol("id").eq(id)));
        const qint64 attempts = entry.attempts + 1;
        db::OutboxOpsCompanion values;
        values.status = kFailed;
        values.attempts = attempts;
        values.nextRetryAt = now.addSecs(retryDelaySeconds(attempts));
        values.lastError = text;
        c.update(values, outboxCol("id").eq(id));
    };
    return database_.run(std::move(work));
}

// Like markFailed, but goes straight to the longest wait whatever the number of attempts. The
// entry still ends as failed, so it is listed among the failed orders and comes up for sending
// again after that wait.
QCoro::Task<> SyncDao::markStuck(qint64 id, QString failure) {
    const QDateTime now = clock_.now();
    QString text = failureText(std::nullopt, failure);
    auto work = [id, now, text](DbConnection& c) {
        const auto entry = c.selectSingle<db::OutboxOp>(dao::where(outboxCol("id").eq(id)));
        db::OutboxOpsCompanion values;
        values.status = kFailed;
        values.attempts = entry.attempts + 1;
        values.nextRetryAt = now.addSecs(kMaxRetryDelaySeconds);
        values.lastError = text;
        c.update(values, outboxCol("id").eq(id));
    };
    return database_.run(std::move(work));
}

// Puts the status into the text and passes it on. The other overload shortens the text once more
// without a status, so no second "HTTP" prefix is added.
QCoro::Task<> SyncDao::markFailed(qint64 id, std::optional<int> status, QString message) {
    return markFailed(id, failureText(status, message));
}

// A mapping row alone is not enough, since insertIdMapping creates it before the server id is
// known. This is the same condition as the EXISTS part of kPendingSql, and the two must agree.
QCoro::Task<bool> SyncDao::isDependencyResolved(QString entityType, QString localId) {
    auto work = [entityType, localId](DbConnection& c) { return getBackendId(c, entityType, localId).has_value(); };
    return database_.run(std::move(work));
}

// Id map.

void SyncDao::insertIdMapping(DbConnection& c, const QString& entityType, const QString& localId) {
    // An existing pair is left untouched, so a repeated call does not wipe a server id that is
    // already recorded.
    c.insert(db::IdMapCompanion::insert(entityType, localId), db::InsertMode::InsertOrIgnore);
}

QCoro::Task<> SyncDao::insertIdMapping(QString entityType, QString localId) {
    auto work = [entityType, localId](DbConnection& c) { insertIdMapping(c, entityType, localId); };
    return database_.run(std::move(work));
}

// Updates an existing mapping; if the pair was not inserted before, nothing is stored.
// recordBackendId is the form that also creates the row.
void SyncDao::setBackendId(DbConnection& c, const QString& backendId, const QString& entityType,
                           const QString& localId) {
    db::IdMapCompanion values;
    values.backendId = backendId;
    c.update(values, idMapPair(entityType, localId));
}

QCoro::Task<> SyncDao::setBackendId(QString backendId, QString entityType, QString localId) {
    auto work = [backendId, entityType, localId](DbConnection& c) { setBackendId(c, backendId, entityType, localId); };
    return database_.run(std::move(work));
}

// The conflict is tested on the pair of type and local id, so the table needs a unique key on
// those two columns. "excluded" is the row that could not be inserted, which means the newest
// server id replaces the stored one.
void SyncDao::recordBackendId(DbConnection& c, const QString& entityType, const QString& localId,
                              const QString& backendId) {
    static const QString sql = QStringLiteral(
        "INSERT INTO \"id_map\" (\"entity_type\", \"local_id\", \"backend_id\") VALUES (?1, ?2, ?3) "
        "ON CONFLICT (\"entity_type\", \"local_id\") DO UPDATE SET \"backend_id\" = excluded.\"backend_id\"");
    c.execute(sql, {entityType, localId, backendId});
    // Raw SQL again, so the announcement is made here. It needs no check of the change count, as
    // both the insert and the update write a row.
    c.announce(db::IdMapData::table().name());
}

std::optional<QString> SyncDao::getBackendId(DbConnection& c, const QString& entityType, const QString& localId) {
    const auto row = c.selectSingleOrNull<db::IdMapData>(dao::where(idMapPair(entityType, localId)));
    // No mapping and a mapping still without a server id give the same empty result; a caller
    // cannot tell them apart.
    return row ? row->backendId : std::nullopt;
}

QCoro::Task<std::optional<QString>> SyncDao::getBackendId(QString entityType, QString localId) {
    auto work = [entityType, localId](DbConnection& c) { return getBackendId(c, entityType, localId); };
    return database_.run(std::move(work));
}

// Cursor and push time.

QCoro::Task<std::optional<QString>> SyncDao::getLastCursor() {
    // The sync state is the row with id 1. An empty result means that no cursor is stored, as
    // after resetForReload.
    auto work = [](DbConnection& c) -> std::optional<QString> {
        const auto row = c.selectSingleOrNull<db::SyncStateData>(
            dao::where(db::SyncStateData::table().col(QStringLiteral("id")).eq(qint64{1})));
        return row ? row->lastCursor : std::nullopt;
    };
    return database_.run(std::move(work));
}

// Sets the cursor and the pull time and leaves the push time out, so an existing row keeps it.
// Through the connection form a caller can commit the cursor together with the rows it covers.
void SyncDao::updateCursor(DbConnection& c, const QString& cursor, const QDateTime& now) {
    db::SyncStateCompanion values;
    values.id = qint64{1};
    values.lastCursor = cursor;
    values.lastPullAt = now;
    c.upsert(values);
}

QCoro::Task<> SyncDao::updateCursor(QString cursor) {
    const QDateTime now = clock_.now();
    auto work = [cursor, now](DbConnection& c) { updateCursor(c, cursor, now); };
    return database_.run(std::move(work));
}

QCoro::Task<> SyncDao::updateLastPushAt() {
    const QDateTime now = clock_.now();
    // The counterpart of updateCursor: it creates the row if there is none, and otherwise leaves
    // the cursor and pull time alone.
    auto work = [now](DbConnection& c) {
        db::SyncStateCompanion values;
        values.id = qint64{1};
        values.lastPushAt = now;
        c.upsert(values);
    };
    return database_.run(std::move(work));
}

// First full download.

QCoro::Task<QString> SyncDao::getBootstrapPhase() {
    auto work = [](DbConnection& c) { return bootstrapPhase(c); };
    return database_.run(std::move(work));
}

db::WatchSubscription SyncDao::watchBootstrapPhase(QObject* context, std::function<void(const QString&)> onValue,
                                                   std::function<void(const db::DatabaseError&)> onError) {
    WatchSpec selection{kBootstrapPhaseSql, {}, {db::BootstrapStateData::table().name()}};
    // The watch uses the same reader as getBootstrapPhase, so a deleted row is reported as
    // not_started and not as an error.
    return database_.watch<QString>(std::move(selection), &bootstrapPhase, context, std::move(onValue), std::move(onError));
}

QCoro::Task<> SyncDao::setBootstrapPhase(QString phase) {
    const QDateTime now = clock_.now();
    auto work = [phase, now](DbConnection& c) {
        db::BootstrapStateCompanion values;
        values.id = qint64{1};
        values.phase = phase;
        // Each time is written on entry to its own phase and otherwise left out. Going from
        // completed back to in_progress renews the start time while the old completion time stays
        // until the row is removed or completed again.
        if (phase == kInProgress) values.startedAt = now;
        if (phase == kCompleted) values.completedAt = now;
        c.upsert(values);
    };
    return database_.run(std::move(work));
}

QCoro::Task<std::optional<db::DatasetSyncProgressData>> SyncDao::getDatasetProgress(QString datasetName) {
    // Empty for a dataset whose download has not stored any progress yet.
    auto work = [datasetName](DbConnection& c) {
        return c.selectSingleOrNull<db::DatasetSyncProgressData>(
            dao::where(db::DatasetSyncProgressData::table().col(QStringLiteral("dataset_name")).eq(datasetName)));
    };
    return database_.run(std::move(work));
}

// The record count is stored as given and not added to the old one, so the caller passes the
// running total: after pages of 100 and 50 records it passes 150.
QCoro::Task<> SyncDao::updateDatasetProgress(QString datasetName, qint64 downloadedRecords, bool complete,
                                             std::optional<QString> nextCursor, std::optional<qint64> totalRecords) {
    db::DatasetSyncProgressCompanion values;
    values.datasetName = datasetName;
    values.lastCursor = nextCursor;
    values.totalRecords = totalRecords;
    values.downloadedRecords = downloadedRecords;
    values.isComplete = complete;
    values.updatedAt = clock_.now();
    auto work = [values](DbConnection& c) { c.upsert(values); };
    return database_.run(std::move(work));
}

db::WatchSubscription SyncDao::watchAllDatasetProgress(
    QObject* context, std::function<void(const std::vector<db::DatasetSyncProgressData>&)> onValue,
    std::function<void(const db::DatabaseError&)> onError) {
    return database_.watchSelect<db::DatasetSyncProgressData>({}, context, std::move(onValue), std::move(onError));
}

QCoro::Task<bool> SyncDao::isBootstrapComplete() {
    auto work = [](DbConnection& c) {
        const auto rows = c.select<db::DatasetSyncProgressData>(
            dao::where(db::DatasetSyncProgressData::table().col(QStringLiteral("dataset_name")).in(
                {QStringLiteral("categories"), QStringLiteral("items"), QStringLiteral("customers")})));
        // Fewer than three rows means that a dataset has no progress yet. With categories and
        // items complete but no row for customers the size is 2 and the answer is false; all_of
        // alone would say true, even for an empty list.
        if (rows.size() != 3) return false;
        return std::all_of(rows.begin(), rows.end(), [](const auto& row) { return row.isComplete; });
    };
    return database_.run(std::move(work));
}

// Removes the progress, the phase and the sync state along with the customers, so the next read
// finds no cursor and the phase not_started. Customers with an id of 0 or below stay, as do the
// outbox and the id map. The deletes belong together, so the caller supplies the transaction.
void SyncDao::resetForReload(DbConnection& c) {
    c.remove(db::DatasetSyncProgressData::table());
    c.remove(db::BootstrapStateData::table());
    c.remove(db::SyncStateData::table());
    c.remove(db::Customer::table(), db::Customer::table().col(QStringLiteral("id")).gt(qint64{0}));
}

QCoro::Task<> SyncDao::resetForReload() {
    auto work = [](DbConnection& c) { c.transaction([](DbConnection& t) { resetForReload(t); }); };
    return database_.run(std::move(work));
}

// Clearing and reset share one transaction. If the catalog were emptied but the old cursor and
// completed progress stayed, the database would claim to hold data that is gone.
QCoro::Task<> SyncDao::clearCatalogAndResetForReload() {
    auto work = [](DbConnection& c) {
        c.transaction([](DbConnection& t) {
            // The static forms are called with t, so their deletes join this transaction.
            CatalogDao::clearCatalog(t);
            resetForReload(t);
        });
    };
    return database_.run(std::move(work));
}

// Point of sale.

db::WatchSubscription SyncDao::watchFailedOrdersForSession(qint64 posSessionId, QObject* context,
                                                           std::function<void(const std::vector<FailedOrder>&)> onValue,
                                                           std::function<void(const db::DatabaseError&)> onError) {
    // Bound by position, so the order must match the question marks in kFailedOrdersSql. An entry
    // leaves this list as soon as markSending changes its status, and returns if that attempt
    // fails too.
    const db::DbValues params{QStringLiteral("order"), kFailed, posSessionId};
    WatchSpec selection{kFailedOrdersSql, params, {db::OutboxOp::table().name(), db::Order::table().name()}};
    auto query = [params](DbConnection& c) {
        std::vector<FailedOrder> failed;
        for (const auto& row : c.query(kFailedOrdersSql, params))
            failed.push_back({row.integer(QStringLiteral("outbox_id")).value_or(0),
                              row.text(QStringLiteral("reference")).value_or(QString()),
                              row.text(QStringLiteral("error")).value_or(QString())});
        return failed;
    };
    return database_.watch<std::vector<FailedOrder>>(std::move(selection), std::move(query), context, std::move(onValue),
                                                     std::move(onError));
}

// Makes failed entries due at once but leaves their status and attempts alone: pendingOps accepts
// failed entries, and the waits go on growing. An entry with 4 attempts that fails again is stored
// with 5 and waits 32 seconds, if the cap allows.
QCoro::Task<int> SyncDao::retryNow(std::vector<qint64> outboxIds) {
    const QDateTime now = clock_.now();
    auto work = [ids = std::move(outboxIds), now](DbConnection& c) {
        int changed = 0;
        for (const qint64 id : ids) {
            db::OutboxOpsCompanion values;
            values.nextRetryAt = now;
            // The test of the status leaves pending and sending entries untouched, so the sum
            // covers just the entries that were failed.
            changed += c.update(values, outboxCol("id").eq(id) && outboxCol("status").eq(kFailed));
        }
        return changed;
    };
    return database_.run(std::move(work));
}

QCoro::Task<int> SyncDao::countQueuedOrders() {
    auto work = [](DbConnection& c) -> int {
        // Sending is included because an order under way is not yet delivered; it leaves the count
        // when markAcked deletes its entry.
        const auto rows = c.query(kQueuedOrderCountSql, {QStringLiteral("order"), kPending, kFailed, kSending});
        return rows.empty() ? 0 : static_cast<int>(rows.front().integer(QStringLiteral("c")).value_or(0));
    };
    return database_.run(std::move(work));
}

db::WatchSubscription SyncDao::watchPendingOrderCountForSession(qint64 posSessionId, QObject* context,
                                                                std::function<void(const qint64&)> onValue,
                                                                std::function<void(const db::DatabaseError&)> onError) {
    // Five values for five question marks, in their order. The three statuses may change places
    // among themselves, but the type must stay first and the session last.
    const db::DbValues params{QStringLiteral("order"), kPending, kFailed, kSending, posSessionId};
    WatchSpec selection{kPendingOrderCountSql, params,
                   {db::OutboxOp::table().name(), db::Order::table().name()}};
    auto query = [params](DbConnection& c) -> qint64 {
        const auto rows = c.query(kPendingOrderCountSql, params);
        return rows.empty() ? 0 : rows.front().integer(QStringLiteral("c")).value_or(0);
    };
    return database_.watch<qint64>(std::move(selection), std::move(query), context, std::move(onValue), std::move(onError));
}
