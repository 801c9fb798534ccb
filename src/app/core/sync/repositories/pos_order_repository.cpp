/*
 * Stores sales and customers made at the till, each in one transaction with the outbox entry that
 * announces it. The static forms do the database work on a given connection; the awaitable forms
 * run them through the database, turn exceptions into a Result and start a push only after
 * success. New rows take negative ids from nextLocalId(), and a sale for a customer the server
 * does not know yet names that customer's entry as its dependency.
 */
#include "core/sync/repositories/pos_order_repository.h"

#include <QJsonValue>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/detached.h"
#include "core/helpers/ordered_json.h"
#include "core/helpers/phone_key.h"
#include "core/networking/result_of.h"
#include "core/sync/engine/record_store.h"
#include "core/sync/engine/sync_engine.h"

namespace {

// The two kinds are written to outbox entries and also used as id map keys, so a changed spelling
// would no longer match rows already stored.
const QString kOrder = QStringLiteral("order");
const QString kCustomer = QStringLiteral("customer");
const QString kCreate = QStringLiteral("create");

// Absent stays absent, but text of blanks only becomes an empty string, which the caller has to
// treat separately.
std::optional<QString> trimmedOrNone(const std::optional<QString>& text) {
    if (!text) return std::nullopt;
    return text->trimmed();
}

}  // namespace

PosOrderRepository::PosOrderRepository(std::shared_ptr<OrdersDao> ordersDao, std::shared_ptr<SyncDao> syncDao,
                                       SyncEngine* engine, Clock& clock)
    : ordersDao_(std::move(ordersDao)), syncDao_(std::move(syncDao)), engine_(engine), clock_(clock) {}

qint64 PosOrderRepository::nextLocalId(db::DbConnection& c, const QString& table, const QString& entityType) {
    // The table name is one of ours, never outside input; the kind is bound.
    const QString sql = QStringLiteral(
                            "SELECT MIN(m) AS smallest FROM (SELECT MIN(\"id\") AS m FROM %1 "
                            "UNION ALL SELECT MIN(CAST(\"local_id\" AS INTEGER)) FROM \"id_map\" WHERE \"entity_type\" = ?1 "
                            "UNION ALL SELECT 0)")
                            .arg(db::quoteIdentifier(table));
    // MIN over an empty table is NULL, which the outer MIN ignores; the constant 0 row keeps the
    // result from being NULL and caps it at zero.
    const auto rows = c.query(sql, {entityType});
    const qint64 smallest = rows.empty() ? 0 : rows.front().integer(QStringLiteral("smallest")).value_or(0);
    // With -3 the smallest id in the table and -5 in the id map the next id is -6; with only
    // positive ids it is -1.
    return std::min<qint64>(smallest, 0) - 1;
}

qint64 PosOrderRepository::createOrder(db::DbConnection& c, db::OrdersCompanion order,
                                       const std::vector<db::OrderItemsCompanion>& items,
                                       const std::vector<db::OrderTendersCompanion>& tenders) {
    // The id is chosen inside the transaction that also inserts the row, so the two steps succeed
    // or roll back together.
    return c.transaction([&](db::DbConnection& t) {
        const qint64 localId = nextLocalId(t, db::Order::table().name(), kOrder);
        // The sale's identity on the server: a fresh random uuid stored with the row, so every retry
        // sends the same one (the reference number is shown to people and travels as its own key).
        order.id = localId;
        order.uuid = record_store::newUuid();

        // The server refuses a key it has seen; a reference number repeats across tills and reinstalls.
        auto entry = db::OutboxOpsCompanion::insert(kOrder, QString::number(localId), kCreate, QStringLiteral("{}"),
                                                    record_store::newUuid());
        entry.priority = kOrderPriority;
        // A negative customer id marks a customer created at the till. The sale must either switch
        // to the server's id or wait for the customer's own entry.
        if (order.customerId.hasValue() && order.customerId.value() < 0) {
            const QString customerLocalId = QString::number(order.customerId.value());
            const auto backendId = SyncDao::getBackendId(t, kCustomer, customerLocalId);
            bool ok = false;
            // ok stays false both when no server id is mapped and when the mapped text is not a
            // number; either way the sale takes the dependency branch. Customer -4 mapped to "812"
            // makes the sale point at 812, while an unmapped -4 makes the entry depend on customer
            // "-4".
            const qint64 serverId = backendId ? backendId->toLongLong(&ok) : 0;
            if (ok) {
                // Already reconciled: the local row is gone, the sale points at the server's copy.
                order.customerId = serverId;
            } else {
                entry.dependsOnType = kCustomer;
                entry.dependsOnLocalId = customerLocalId;
            }
        }
        return OrdersDao::createOrderWithStockUpdate(t, order, items, tenders, entry);
    });
}

QCoro::Task<Result<qint64>> PosOrderRepository::createOrder(db::OrdersCompanion order,
                                                            std::vector<db::OrderItemsCompanion> items,
                                                            std::vector<db::OrderTendersCompanion> tenders) {
    // The work owns copies of its arguments, so it does not refer back to the caller's objects.
    auto work = [order, items, tenders](db::DbConnection& c) { return createOrder(c, order, items, tenders); };
    const Result<qint64> orderId = co_await resultOf(ordersDao_->database().run(std::move(work)));
    // The id-map row is written with the sale; nothing after the commit may report the sale as failed.
    if (orderId) startPush();
    co_return orderId;
}

db::Customer PosOrderRepository::createCustomer(db::DbConnection& c, const std::optional<QString>& email,
                                                const QString& firstName, const QString& lastName,
                                                const QString& phoneNumber, const QDateTime& now) {
    const QString phone = phoneNumber.trimmed();
    const QString first = firstName.trimmed();
    const QString last = lastName.trimmed();
    const std::optional<QString> mail = trimmedOrNone(email);
    // The key is used for comparison only; the row and the payload keep the phone as typed, apart
    // from trimming.
    const QString key = normalizePhoneKey(phone);
    // Empty parts are left out before joining, so "Ann" with no last name gives "Ann" without a
    // trailing blank.
    QStringList names;
    if (!first.isEmpty()) names << first;
    if (!last.isEmpty()) names << last;
    const QString fullName = names.join(u' ');

    return c.transaction([&](db::DbConnection& t) {
        std::optional<qint64> matchId;
        // A phone without digits never matches (customers pulled without a phone are stored with "").
        if (!key.isEmpty()) {
            // The key is computed in C++, so SQL cannot filter by it and the scan passes over
            // every customer not marked deleted. Ordering by rowid makes the choice stable when
            // several share a key.
            t.forEachRow(QStringLiteral("SELECT \"id\", \"phone_number\" FROM \"customers\" WHERE \"deleted_at\" IS NULL "
                                        "ORDER BY rowid"),
                         {}, [&](const db::ResultCursor& row) {
                             // The callback does not stop the scan; this check keeps the first
                             // match and spares the remaining rows the key computation.
                             if (matchId) return;
                             if (normalizePhoneKey(row.text(QStringLiteral("phone_number")).value_or(QString())) == key)
                                 matchId = row.integer(QStringLiteral("id"));
                         });
        }
        qint64 id = 0;
        if (matchId) {
            // A match is reused as it stands: the names and email passed in are not written to the
            // existing customer.
            id = *matchId;
        } else {
            id = nextLocalId(t, db::Customer::table().name(), kCustomer);
            // The id's own minus sign stays in the text: id -3 at 1700000000000 ms gives
            // "local-pos--3-1700000000000". The row and the payload carry the same value.
            const QString globalId =
                QStringLiteral("local-pos-%1-%2").arg(QString::number(id), QString::number(now.toMSecsSinceEpoch()));
            auto row = db::CustomersCompanion::insert(record_store::newUuid(), globalId, fullName, phone);
            row.id = id;
            row.firstName = first;
            row.lastName = last;
            // An email that is empty after trimming is stored as NULL, the same as one never
            // given.
            row.email = (mail && !mail->isEmpty()) ? mail : std::nullopt;
            row.language = QStringLiteral("en");
            row.type = QStringLiteral("pos_local");
            row.createdAt = now;
            row.updatedAt = now;
            t.insert(row);

            OrderedJsonObject payload;
            payload.insert(QStringLiteral("global_id"), globalId)
                .insert(QStringLiteral("full_name"), fullName)
                .insert(QStringLiteral("first_name"), first)
                .insert(QStringLiteral("last_name"), last)
                .insert(QStringLiteral("phone_number"), phone)
                .insert(QStringLiteral("email"), ordered_json::orNull(mail))
                .insert(QStringLiteral("type"), QStringLiteral("pos_local"));
            // The entry's local id is the same decimal text that createOrder() writes as
            // dependsOnLocalId, which is how a sale refers to this entry.
            t.insert(db::OutboxOpsCompanion::insert(kCustomer, QString::number(id), kCreate,
                                                    QString::fromUtf8(payload.toJson()), record_store::newUuid()));
        }
        // The pair is written with the row: a crash can no longer strand the customer's orders.
        SyncDao::insertIdMapping(t, kCustomer, QString::number(id));
        // Read back by id so that a matched and a newly inserted customer are returned the same
        // way, as the database holds them.
        return t.selectSingle<db::Customer>(dao::where(db::Customer::table().col(QStringLiteral("id")).eq(id)));
    });
}

QCoro::Task<Result<db::Customer>> PosOrderRepository::createCustomer(std::optional<QString> email, QString firstName,
                                                                  QString lastName, QString phoneNumber) {
    // Read once, so both timestamps and the global id of a new customer share one moment.
    const QDateTime now = clock_.now();
    auto work = [email, firstName, lastName, phoneNumber, now](db::DbConnection& c) {
        return createCustomer(c, email, firstName, lastName, phoneNumber, now);
    };
    Result<db::Customer> customer = co_await resultOf(syncDao_->database().run(std::move(work)));
    if (customer) startPush();
    co_return customer;
}

void PosOrderRepository::startPush() {
    // Detached, so the caller gets the stored sale or customer without waiting for the push.
    if (engine_) detached(engine_->triggerPush());
}
