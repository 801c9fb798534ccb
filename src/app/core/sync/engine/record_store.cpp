/*
 * Writes server records into the local tables by id while keeping what a plain upsert would lose:
 * a row's stored uuid and the fractions in a session's amounts. Customers and orders get their
 * uuid settled just before the upsert; sessions are upserted first and then have their amounts
 * written again. No function opens a transaction, so the caller's must cover the steps of each
 * store.
 */
#include "core/sync/engine/record_store.h"

#include <QUuid>

#include "core/components/database/daos/session_dao.h"
#include "core/helpers/json_convert.h"
#include "core/sync/engine/item_record.h"

namespace record_store {

namespace {

template <class Companion>
std::optional<QString> storedUuid(db::DbConnection& c, qint64 id) {
    // One text per table, so the statement is prepared once.
    static const QString sql =
        QStringLiteral("SELECT \"uuid\" FROM ") + Companion::table().quotedName() + QStringLiteral(" WHERE \"id\" = ?1");
    std::optional<QString> uuid;
    c.forEachRow(sql, {id}, [&uuid](const db::ResultCursor& row) { uuid = db::textOf(row.value(0)); });
    return uuid;
}

// A uuid the record brings is left alone, and without an id there is no row to look up. Must run
// before the upsert, because it reads the row as it was.
template <class Companion>
void keepOrMakeUuid(db::DbConnection& c, Companion& values) {
    if (values.uuid.isPresent() || !values.id.hasValue()) return;
    const auto stored = storedUuid<Companion>(c, values.id.value());
    values.uuid = stored ? *stored : newUuid();
}

}  // namespace

QString newUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

ItemWithCategories item(const QJsonObject& record, bool integerActive,
                        std::optional<CatalogDao::SearchIndex::Body>* searchBody) {
    return item_record::read(record, integerActive, searchBody);
}

// Works on a copy; the caller's record is unchanged.
QJsonObject normalisedCustomer(const QJsonObject& record) {
    QJsonObject copy = record;
    copy.remove(QStringLiteral("is_deleted"));
    const QJsonValue active = copy.value(QStringLiteral("is_active"));
    // JSON numbers are doubles in Qt: 1 becomes true and 0 false, while a real boolean passes
    // through.
    if (active.isDouble()) copy.insert(QStringLiteral("is_active"), active.toDouble() != 0);
    // An explicit null counts as missing, just like an absent key.
    auto missing = [&copy](const QString& key) {
        const QJsonValue value = copy.value(key);
        return value.isUndefined() || value.isNull();
    };
    if (missing(QStringLiteral("global_id")))
        copy.insert(QStringLiteral("global_id"), json_read::text(copy.value(QStringLiteral("id"))));
    if (missing(QStringLiteral("full_name"))) copy.insert(QStringLiteral("full_name"), QString());
    if (missing(QStringLiteral("phone_number"))) copy.insert(QStringLiteral("phone_number"), QString());
    return copy;
}

void storeCustomer(db::DbConnection& c, db::CustomersCompanion customer) {
    keepOrMakeUuid(c, customer);
    c.upsert(customer);
}

void storeOrder(db::DbConnection& c, db::OrdersCompanion order) {
    keepOrMakeUuid(c, order);
    c.upsert(order);
}

// The upsert comes first, since the UPDATE needs the row to exist.
void storePosSession(db::DbConnection& c, const PosSessionDto& session) {
    SessionDao::upsertRemoteSession(c, session.toCompanion());
    // The declared columns are integers; SQLite keeps a fractional amount as it is.
    QStringList sets;
    db::DbValues params;
    for (const auto& [column, amount] : session.exactAmounts()) {
        if (amount) params.emplace_back(*amount);
        else params.emplace_back(std::monostate{});
        // The placeholder number is the list's size after the append: two amounts take ?1 and ?2,
        // and the id then takes ?3. An absent amount is bound as NULL.
        sets << db::quoteIdentifier(column) + QStringLiteral(" = ?") + QString::number(params.size());
    }
    params.push_back(session.id);
    c.execute(QStringLiteral("UPDATE \"pos_sessions\" SET ") + sets.join(QStringLiteral(", ")) +
                  QStringLiteral(" WHERE \"id\" = ?") + QString::number(params.size()),
              params);
}

// A row already deleted gets the new time, and the table is announced even if no row had the id.
void softDelete(db::DbConnection& c, const db::TableDescriptor& table, qint64 id, const QDateTime& now) {
    c.execute(QStringLiteral("UPDATE ") + table.quotedName() + QStringLiteral(" SET \"deleted_at\" = ?1 WHERE \"id\" = ?2"),
              {db::dateTimeValue(now), id});
    c.announce(table.name());
}

}  // namespace record_store
