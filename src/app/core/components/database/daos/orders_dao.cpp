/*
 * Writes finished sales and the server's orders, and reads them back as the order history, one
 * order's details and the totals of a session. Static methods do their SQL on a given connection,
 * so they can join a caller's transaction; the task methods run such work through
 * AppDatabase::run, and the watch methods pair a statement with the tables it reads. The session
 * getters go through read, which sees to the secondary indexes before the query starts. A sale
 * also fills the outbox and the id map, the two tables that SyncDao works from.
 */
#include "core/components/database/daos/orders_dao.h"

#include "core/components/database/app_database.h"
#include "core/components/database/daos/sync_dao.h"

#include <QHash>
#include <algorithm>

using db::DbConnection;

namespace {

// Entity type of an order in the id map. An outbox entry that waits for an order needs this exact
// text in depends_on_type, because SyncDao's pending query compares that column with
// id_map.entity_type.
const QString kOrderType = QStringLiteral("order");

// Both tables have an "id", so the columns are aliased as "o.id" and "c.id" to keep the two sides
// apart when a row is mapped. The left join keeps orders without a customer. The text is built on
// the first call, so the table descriptors are not needed during static initialisation.
const QString& ordersWithCustomerSelect() {
    static const QString sql = QStringLiteral("SELECT ") + dao::aliasedColumns(db::Order::table(), QStringLiteral("o")) +
                               QStringLiteral(", ") + dao::aliasedColumns(db::Customer::table(), QStringLiteral("c")) +
                               QStringLiteral(
                                   " FROM \"orders\" LEFT OUTER JOIN \"customers\" ON \"customers\".\"id\" = "
                                   "\"orders\".\"customer_id\"");
    return sql;
}

// SQLite sorts NULL below every value, so with DESC the orders without a created_at come last.
const QString& allOrdersSql() {
    static const QString sql = ordersWithCustomerSelect() + QStringLiteral(" ORDER BY \"orders\".\"created_at\" DESC");
    return sql;
}

const QString& orderWithCustomerSql() {
    static const QString sql = ordersWithCustomerSelect() + QStringLiteral(" WHERE \"orders\".\"id\" = ?1");
    return sql;
}

// The left join keeps a line whose item is no longer in the catalog; its catalog_name is then
// NULL. The order_items columns stay unprefixed, as row<db::OrderItem>() reads them without a
// prefix.
const QString kOrderItemsSql = QStringLiteral(
    "SELECT \"order_items\".*, \"items\".\"name\" AS \"catalog_name\" FROM \"order_items\" "
    "LEFT OUTER JOIN \"items\" ON \"items\".\"id\" = \"order_items\".\"item_id\" "
    "WHERE \"order_items\".\"order_id\" = ?1 ORDER BY \"order_items\".\"id\" ASC");

// The paid tenders of a session, in the order they were recorded.
const QString kPaidTendersSql = QStringLiteral(
    "SELECT \"order_tenders\".\"method\" AS \"method\", \"order_tenders\".\"amount\" AS \"amount\", "
    "\"order_tenders\".\"card_scheme\" AS \"card_scheme\" FROM \"order_tenders\" "
    "INNER JOIN \"orders\" ON \"orders\".\"id\" = \"order_tenders\".\"order_id\" "
    "WHERE \"orders\".\"pos_session_id\" = ?1 AND \"order_tenders\".\"status\" IN ('approved', 'idle') "
    "ORDER BY \"order_tenders\".\"id\" ASC");

// An aggregate without GROUP BY gives one row even when the session has no orders; the sums in it
// are then NULL, which sessionTaxSummary turns into 0.
const QString kTaxSummarySql = QStringLiteral(
    "SELECT SUM(\"tax_amount\") AS \"tax\", SUM(\"subtotal_incl_tax\") AS \"incl\", SUM(\"taxable_amount\") AS \"taxable\" "
    "FROM \"orders\" WHERE \"pos_session_id\" = ?1");

// The filter drops orders whose discount is zero or NULL, so "n" counts discounted orders and not
// all orders. Discounts of 0, 5, NULL and 2.5 give n = 2 and total = 7.5.
const QString kDiscountSummarySql = QStringLiteral(
    "SELECT COUNT(\"orders\".\"id\") AS \"n\", SUM(\"discount_amount\") AS \"total\" FROM \"orders\" "
    "WHERE \"pos_session_id\" = ?1 AND \"discount_amount\" > 0.0");

// The session's orders and their catalog items as subqueries, so no id list is ever bound.
const QString kSessionOrderIds = QStringLiteral("SELECT \"id\" FROM \"orders\" WHERE \"pos_session_id\" = ?1");
// Built from kSessionOrderIds when the program starts. Strings at this level are initialised in
// the order they stand here, so a string must stay below the ones it is made from. The nested text
// brings its own ?1, so the session id is still the one parameter to bind.
const QString kSessionItemIds = QStringLiteral(
                                    "SELECT DISTINCT \"item_id\" FROM \"order_items\" WHERE \"item_id\" > 0 AND "
                                    "\"order_id\" IN (") +
                                kSessionOrderIds + QLatin1Char(')');
// The session's lines with their catalog item's name and sku (joined on the item's key).
const QString kSessionLinesSql =
    QStringLiteral(
        "SELECT \"order_items\".*, \"items\".\"id\" AS \"catalog_id\", \"items\".\"name\" AS \"catalog_name\", "
        "\"items\".\"sku\" AS \"catalog_sku\" FROM \"order_items\" LEFT OUTER JOIN \"items\" ON \"items\".\"id\" = "
        "\"order_items\".\"item_id\" AND \"order_items\".\"item_id\" > 0 WHERE \"order_items\".\"order_id\" IN (") +
    kSessionOrderIds + QLatin1Char(')');
// One row for each pair of item and category, so an item in two categories appears twice. Both ids
// must match a row: a link to a category that is gone yields nothing.
const QString kSessionCategoriesSql =
    QStringLiteral(
        "SELECT \"category_items\".\"item_id\" AS \"item_id\", \"categories\".\"name\" AS \"name\" FROM \"category_items\" "
        "INNER JOIN \"categories\" ON \"categories\".\"id\" = \"category_items\".\"category_id\" "
        "WHERE \"category_items\".\"item_id\" IN (") +
    kSessionItemIds + QLatin1Char(')');

// Runs a statement built on ordersWithCustomerSelect and maps each row twice, once for each
// prefix. Another statement can be passed only if it yields the same "o." and "c." columns.
std::vector<OrderWithCustomer> ordersWithCustomers(DbConnection& c, const QString& sql, const db::DbValues& params) {
    std::vector<OrderWithCustomer> rows;
    c.forEachRow(sql, params, [&](const db::ResultCursor& row) {
        OrderWithCustomer entry{std::nullopt, row.row<db::Order>(QStringLiteral("o"))};
        // A NULL customer id means the left join found no customer. Without this test such a row
        // would be mapped to a customer made of NULLs instead of leaving the field empty.
        if (!row.isNull(QStringLiteral("c.id"))) entry.customer = row.row<db::Customer>(QStringLiteral("c"));
        rows.push_back(std::move(entry));
    });
    return rows;
}

// What the two tender totals need of a paid tender. The scheme stays optional because the
// breakdown hands it on as it was stored.
struct PaidTender {
    QString method;
    double amount = 0;
    std::optional<QString> cardScheme;
};

// A NULL method becomes an empty text and a NULL amount becomes 0, so such a tender is still
// grouped and does not stop the totals.
std::vector<PaidTender> paidTenders(DbConnection& c, qint64 posSessionId) {
    std::vector<PaidTender> tenders;
    for (const auto& row : c.query(kPaidTendersSql, {posSessionId})) {
        tenders.push_back({row.text(QStringLiteral("method")).value_or(QString()),
                           row.real(QStringLiteral("amount")).value_or(0.0), row.text(QStringLiteral("card_scheme"))});
    }
    return tenders;
}

// NULL, an empty text and "N/A" in any letter case count as no scheme. The text is not trimmed, so
// a scheme of blanks counts as one.
bool hasCardScheme(const std::optional<QString>& scheme) {
    return scheme && !scheme->isEmpty() && scheme->toUpper() != QStringLiteral("N/A");
}

}  // namespace

OrdersDao::OrdersDao(AppDatabase& database) : database_(database) {}

// Shared path of the session getters. The closure takes a copy of indexes_, and copies share one
// flag through the shared pointer, so the work does not refer back to this object. Index creation
// has to happen outside a transaction, which is why ensure comes before the query and a query that
// wants a transaction opens it itself. The template is defined here, so it can be used by this
// source file alone.
template <class T, class F>
QCoro::Task<T> OrdersDao::read(F query) {
    auto work = [query, indexes = indexes_](DbConnection& c) -> T {
        indexes.ensure(c);
        return query(c);
    };
    return database_.run(std::move(work));
}

// The sale.

qint64 OrdersDao::createOrderWithStockUpdate(DbConnection& c, const db::OrdersCompanion& order,
                                             const std::vector<db::OrderItemsCompanion>& lines,
                                             const std::vector<db::OrderTendersCompanion>& tenders,
                                             const db::OutboxOpsCompanion& outboxEntry) {
    // The value returned by the inner function becomes the result of the transaction. All inserts
    // go through t, so they are committed or rolled back together.
    return c.transaction([&](DbConnection& t) {
        // The order goes first because its id is needed by everything that follows.
        const qint64 orderId = t.insert(order);
        // Taken by value, as the caller's list is const; an order id that the caller had set on a
        // tender or line is overwritten.
        for (auto tender : tenders) {
            tender.orderId = orderId;
            t.insert(tender);
        }
        for (auto line : lines) {
            line.orderId = orderId;
            t.insert(line);
        }
        // Stored as the caller built it, without orderId being filled in. SyncDao's order queries
        // find the entry by an entity_id equal to the order's id written as text.
        t.insert(outboxEntry);
        // The mapping is part of the sale: a crash after the commit can no longer strand the order.
        SyncDao::insertIdMapping(t, kOrderType, QString::number(orderId));
        return orderId;
    });
}

QCoro::Task<qint64> OrdersDao::createOrderWithStockUpdate(db::OrdersCompanion order,
                                                          std::vector<db::OrderItemsCompanion> lines,
                                                          std::vector<db::OrderTendersCompanion> tenders,
                                                          db::OutboxOpsCompanion outboxEntry) {
    // The closure holds its own copies, so the work does not depend on the arguments still
    // existing when it runs.
    auto work = [order, lines, tenders, outboxEntry](DbConnection& c) {
        return createOrderWithStockUpdate(c, order, lines, tenders, outboxEntry);
    };
    return database_.run(std::move(work));
}

// Writes the order row alone: no lines, no tenders and no outbox entry, so an order that came from
// the server is not queued for sending.
QCoro::Task<qint64> OrdersDao::upsertRemoteOrder(db::OrdersCompanion order) {
    auto work = [order](DbConnection& c) { return c.upsert(order); };
    return database_.run(std::move(work));
}

// Watched orders.

std::vector<OrderWithCustomer> OrdersDao::allOrders(DbConnection& c) { return ordersWithCustomers(c, allOrdersSql(), {}); }

// The statement stands both in the spec and, through allOrders, in the query; the two must stay
// the same for the watch to describe what is read.
db::WatchSubscription OrdersDao::watchAllOrders(QObject* context, OnValue<std::vector<OrderWithCustomer>> onValue,
                                                OnError onError) {
    auto query = [indexes = indexes_](DbConnection& c) {
        indexes.ensure(c);
        return allOrders(c);
    };
    // Both joined tables are named, since a changed customer alters the result as much as a
    // changed order does.
    WatchSpec selection{allOrdersSql(), {}, {db::Order::table().name(), db::Customer::table().name()}};
    return database_.watch<std::vector<OrderWithCustomer>>(std::move(selection), std::move(query), context,
                                                           std::move(onValue), std::move(onError));
}

db::WatchSubscription OrdersDao::watchOrderWithCustomer(qint64 orderId, QObject* context,
                                                        OnValue<std::optional<OrderWithCustomer>> onValue,
                                                        OnError onError) {
    const db::DbValues params{orderId};
    // An unknown order id gives an empty optional, which onValue receives as a normal value and
    // not as an error. The filter is on the order's id, so the first row is the whole answer.
    auto query = [params](DbConnection& c) -> std::optional<OrderWithCustomer> {
        auto rows = ordersWithCustomers(c, orderWithCustomerSql(), params);
        if (rows.empty()) return std::nullopt;
        return std::move(rows.front());
    };
    WatchSpec selection{orderWithCustomerSql(), params, {db::Order::table().name(), db::Customer::table().name()}};
    return database_.watch<std::optional<OrderWithCustomer>>(std::move(selection), std::move(query), context,
                                                             std::move(onValue), std::move(onError));
}

db::WatchSubscription OrdersDao::watchOrderItems(qint64 orderId, QObject* context,
                                                 OnValue<std::vector<OrderItemWithCatalogName>> onValue,
                                                 OnError onError) {
    const db::DbValues params{orderId};
    // The session id and the index flag are captured by value, so the query can be run again later
    // without this object's members.
    auto query = [params, indexes = indexes_](DbConnection& c) {
        indexes.ensure(c);
        std::vector<OrderItemWithCatalogName> rows;
        c.forEachRow(kOrderItemsSql, params, [&](const db::ResultCursor& row) {
            // Both halves come from the same row: the catalog's name under its alias, and the line
            // from the unprefixed columns.
            rows.push_back({row.text(QStringLiteral("catalog_name")), row.row<db::OrderItem>()});
        });
        return rows;
    };
    WatchSpec selection{kOrderItemsSql, params, {db::OrderItem::table().name(), db::Item::table().name()}};
    return database_.watch<std::vector<OrderItemWithCatalogName>>(std::move(selection), std::move(query), context,
                                                                  std::move(onValue), std::move(onError));
}

// Lists the order's tenders whatever their status, unlike the session totals, which take only
// approved and idle ones. Sorting by id gives a stable order from one result to the next.
db::WatchSubscription OrdersDao::watchOrderTenders(qint64 orderId, QObject* context,
                                                   OnValue<std::vector<db::OrderTender>> onValue, OnError onError) {
    const auto& table = db::OrderTender::table();
    auto selection = dao::where(table.col(QStringLiteral("order_id")).eq(orderId));
    selection.orderBy = {{table.col(QStringLiteral("id")), false}};
    return database_.watchSelect<db::OrderTender>(std::move(selection), context, std::move(onValue), std::move(onError));
}

// Session totals.

TenderTotals OrdersDao::tenderTotalsByMethod(DbConnection& c, qint64 posSessionId) {
    // A vector with a linear search, and not a map, keeps the methods in the order of their first
    // tender. Tenders of cash 10, card 5 and cash 2.5 give cash 12.5, then card 5. Methods are
    // compared exactly, so "Cash" and "cash" are separate entries.
    TenderTotals totals;
    for (const auto& tender : paidTenders(c, posSessionId)) {
        auto it = std::find_if(totals.begin(), totals.end(), [&](const auto& entry) { return entry.first == tender.method; });
        if (it == totals.end()) {
            totals.emplace_back(tender.method, tender.amount);
        } else {
            it->second += tender.amount;
        }
    }
    return totals;
}

// Like tenderTotalsByMethod, but grouped by a label that includes the card scheme. Method "card"
// with scheme "debit" gives "card (debit)", and with scheme "n/a" it gives plain "card", so one
// method can fill several entries. Adding up the entries gives the same sum as the totals by
// method, as both read the same tenders.
std::vector<TenderBreakdownEntry> OrdersDao::detailedTenderBreakdown(DbConnection& c, qint64 posSessionId) {
    std::vector<TenderBreakdownEntry> entries;
    for (const auto& tender : paidTenders(c, posSessionId)) {
        const QString label = hasCardScheme(tender.cardScheme)
                                  ? tender.method + QStringLiteral(" (") + *tender.cardScheme + QLatin1Char(')')
                                  : tender.method;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const auto& entry) { return entry.method == label; });
        if (it == entries.end()) {
            entries.push_back({tender.cardScheme, label, tender.amount});
        } else {
            it->total += tender.amount;
            // Matters where different stored schemes share a label: NULL, an empty text and "N/A"
            // all leave the bare method. The last tender's value stays, so NULL followed by "N/A"
            // reports "N/A".
            it->cardScheme = tender.cardScheme;
        }
    }
    return entries;
}

SessionTaxSummary OrdersDao::sessionTaxSummary(DbConnection& c, qint64 posSessionId) {
    const auto rows = c.query(kTaxSummarySql, {posSessionId});
    if (rows.empty()) return {};
    const auto& row = rows.front();
    // The values are matched to the struct by position (tax, taxable, total with tax), which
    // differs from the column order of the statement. Reordering the struct's fields would swap
    // the amounts without a compile error.
    return {row.real(QStringLiteral("tax")).value_or(0.0), row.real(QStringLiteral("taxable")).value_or(0.0),
            row.real(QStringLiteral("incl")).value_or(0.0)};
}

SessionDiscountSummary OrdersDao::sessionDiscountSummary(DbConnection& c, qint64 posSessionId) {
    const auto rows = c.query(kDiscountSummarySql, {posSessionId});
    if (rows.empty()) return {};
    const auto& row = rows.front();
    // With no discounted order the count is 0 and the sum is NULL, so the second fallback is what
    // makes the total 0.
    return {row.integer(QStringLiteral("n")).value_or(0), row.real(QStringLiteral("total")).value_or(0.0)};
}

// Reads the lines first and the categories second, then joins them in memory by item id. Joining
// the categories in SQL would repeat a line once for each of its categories and so inflate
// quantities and amounts. Two queries see the same orders only inside one transaction, so a caller
// with a bare connection should open one.
std::vector<SessionItemWithCategories> OrdersDao::sessionItemsWithCategories(DbConnection& c, qint64 posSessionId) {
    const db::DbValues params{posSessionId};
    std::vector<SessionItemWithCategories> result;
    bool anyItem = false;
    c.forEachRow(kSessionLinesSql, params, [&](const db::ResultCursor& row) {
        SessionItemWithCategories entry{std::nullopt, {}, row.row<db::OrderItem>(), std::nullopt};
        // Empty for a line without a positive item id and for one whose item has left the catalog.
        // Name and sku then stay empty, but the line itself is kept.
        if (!row.isNull(QStringLiteral("catalog_id"))) {
            entry.catalogName = row.text(QStringLiteral("catalog_name"));
            entry.sku = row.text(QStringLiteral("catalog_sku"));
        }
        anyItem = anyItem || entry.item.itemId.value_or(0) > 0;
        result.push_back(std::move(entry));
    });
    // With no positive item id in the session the category query could return nothing, so it is
    // skipped.
    if (!anyItem) return result;

    QHash<qint64, QStringList> categories;
    // Gathers the names by item. With rows (7, "Drinks") and (7, "Hot") the entry for 7 becomes
    // both names, and each line that sold item 7 receives that list.
    c.forEachRow(kSessionCategoriesSql, params, [&](const db::ResultCursor& row) {
        categories[row.integer(QStringLiteral("item_id")).value_or(0)].append(
            row.text(QStringLiteral("name")).value_or(QString()));
    });
    for (auto& entry : result) {
        const qint64 itemId = entry.item.itemId.value_or(0);
        // Goes by the line's own item id and not by the catalog match, so an item that has left
        // the catalog still gets categories if its links remain.
        if (itemId > 0) entry.categoryNames = categories.value(itemId);
    }
    return result;
}

QCoro::Task<TenderTotals> OrdersDao::getTenderTotalsByMethod(qint64 posSessionId) {
    return read<TenderTotals>([posSessionId](DbConnection& c) { return tenderTotalsByMethod(c, posSessionId); });
}

QCoro::Task<std::vector<TenderBreakdownEntry>> OrdersDao::getDetailedTenderBreakdown(qint64 posSessionId) {
    return read<std::vector<TenderBreakdownEntry>>(
        [posSessionId](DbConnection& c) { return detailedTenderBreakdown(c, posSessionId); });
}

QCoro::Task<SessionTaxSummary> OrdersDao::getSessionTaxSummary(qint64 posSessionId) {
    return read<SessionTaxSummary>([posSessionId](DbConnection& c) { return sessionTaxSummary(c, posSessionId); });
}

QCoro::Task<SessionDiscountSummary> OrdersDao::getSessionDiscountSummary(qint64 posSessionId) {
    return read<SessionDiscountSummary>(
        [posSessionId](DbConnection& c) { return sessionDiscountSummary(c, posSessionId); });
}

// The transaction is opened inside the query, after read has called ensure on the plain
// connection.
QCoro::Task<std::vector<SessionItemWithCategories>> OrdersDao::getSessionItemsWithCategories(qint64 posSessionId) {
    return read<std::vector<SessionItemWithCategories>>([posSessionId](DbConnection& c) {
        // One read transaction, so the three statements see the same orders.
        return c.transaction([posSessionId](DbConnection& t) { return sessionItemsWithCategories(t, posSessionId); });
    });
}
