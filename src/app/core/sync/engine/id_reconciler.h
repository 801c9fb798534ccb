#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QSet>
#include <memory>
#include <QString>
#include <functional>
#include <stdexcept>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/tables/all_tables.h"
#include "core/helpers/clock.h"

class AppDatabase;
class SyncDao;

// A server answer that cannot replace the local rows; the entry is retried with the same key.
class ReconcileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces a row created offline (negative id) by the server's copy under the server's id, points the
// references at it, records the id pair and removes the outbox entry: one transaction each, so the
// database never holds both copies or neither. What the answer leaves out keeps its local value; an
// absent list of lines or tenders keeps the local ones, moved to the server id.
class IdReconciler {
public:
    static inline const QString kForeignAnswer = QStringLiteral("The server answered for another order");

    IdReconciler(AppDatabase& database, SyncDao& syncDao, Clock& clock);

    // With `gathered`, the tables written are added there instead of announced.
    QCoro::Task<> reconcileOrder(qint64 localId, qint64 outboxId, QJsonObject order,
                                 std::shared_ptr<QSet<QString>> gathered = nullptr);
    QCoro::Task<> reconcileCustomer(qint64 localId, qint64 outboxId, QJsonObject customer,
                                    std::shared_ptr<QSet<QString>> gathered = nullptr);

    // A reconciliation as work inside the caller's transaction, so a caller can commit it together
    // with other work; the time is taken now. Its commit need not wait for the disk.
    using Work = std::function<void(db::DbConnection&)>;
    Work orderWork(qint64 localId, qint64 outboxId, QJsonObject order) const;
    Work customerWork(qint64 localId, qint64 outboxId, QJsonObject customer) const;

    // The server id: "id", else "data"."id", else <entity>."id" (an integer or a text holding one).
    static qint64 extractId(const QJsonObject& object, const QString& entity);

    // The forms that run inside the caller's transaction.
    static void reconcileOrder(db::DbConnection& c, qint64 localId, qint64 outboxId, const QJsonObject& order,
                               const QDateTime& now);
    static void reconcileCustomer(db::DbConnection& c, qint64 localId, qint64 outboxId, const QJsonObject& customer,
                                  const QDateTime& now);

    // The server's values of an order, a line and a tender: only what the object carries is set.
    static db::OrdersCompanion buildOrderCompanion(const QJsonObject& order, qint64 serverId);
    static db::OrderItemsCompanion buildOrderItemCompanion(const QJsonObject& line, qint64 serverId);
    static db::OrderTendersCompanion buildOrderTenderCompanion(const QJsonObject& tender, qint64 serverId);
    // An amount: a number, or a text holding one (any other text fails); other kinds give null.
    static db::Value<double> toDouble(const QJsonObject& object, const QString& key);

private:
    AppDatabase& database_;
    Clock& clock_;
};
