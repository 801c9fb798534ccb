// The raw read path: what a column holds comes back as stored, NULL apart from empty text, and
// repeated date-times convert to the same instant as fresh ones.
#include <gtest/gtest.h>

#include "core/components/database/app_database.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using namespace db;

namespace {

TEST(ReadPath, ColumnsComeBackAsStoredAndNullIsNotEmptyText) {
    TempDatabase temp;
    // The Arabic text is bound as a parameter, so it passes through the conversion to SQLite and
    // back, and not through the SQL text.
    const auto rows = await(temp.db().customSelect(
        QStringLiteral("SELECT '' AS empty, NULL AS absent, ? AS arabic, 2.5 AS real, 7 AS whole"),
        {QStringLiteral("نقطة البيع")}));
    ASSERT_EQ(rows.size(), 1u);
    const ResultRow& row = rows.front();
    EXPECT_FALSE(row.isNull("empty"));
    // In Qt a null QString equals an empty one, so this check cannot tell the two apart; the
    // isNull() checks around it do.
    EXPECT_EQ(row.text("empty"), QString());
    EXPECT_TRUE(row.isNull("absent"));
    EXPECT_EQ(row.text("arabic"), QStringLiteral("نقطة البيع"));
    EXPECT_EQ(row.real("real"), 2.5);
    EXPECT_EQ(row.integer("whole"), 7);
}

TEST(ReadPath, RepeatedAndAlternatingDateTimesReadBackExactly) {
    TempDatabase temp;
    // The order matters: an equal neighbour, a step of 60 seconds, a return to the first value,
    // then an hour later. A conversion that reuses an earlier result for the wrong input would
    // show up as a wrong instant.
    const std::vector<qint64> seconds = {1'700'000'000, 1'700'000'000, 1'700'000'060, 1'700'000'000, 1'700'003'600};
    for (std::size_t i = 0; i < seconds.size(); ++i) {
        auto values = PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(seconds[i]), QStringLiteral("closed"));
        // Ids count from 1, so a row finds its expected value at id - 1 whatever order the select
        // returns. Id 3, for example, belongs to seconds[2], which is 1'700'000'060.
        values.id = static_cast<qint64>(i + 1);
        await(temp.db().insert(values));
    }
    const auto sessions = await(temp.db().select<PosSession>());
    ASSERT_EQ(sessions.size(), seconds.size());
    for (const PosSession& session : sessions)
        EXPECT_EQ(session.openedAt.toSecsSinceEpoch(), seconds[static_cast<std::size_t>(session.id - 1)]) << session.id;
}

TEST(ReadPath, ABadStatementFailsAndTheConnectionStaysUsable) {
    TempDatabase temp;
    // The column does not exist, so SQLite refuses the statement when it is prepared. The next
    // query goes through the same database and must not inherit the error.
    EXPECT_THROW(await(temp.db().customSelect(QStringLiteral("SELECT nope FROM pos_sessions"))), DatabaseError);
    const auto rows = await(temp.db().customSelect(QStringLiteral("SELECT 1 AS one")));
    EXPECT_EQ(rows.front().integer("one"), 1);
}

TEST(ReadPath, JoinedRowsMapEachSideByItsPrefixAndAMissingColumnIsADatabaseError) {
    TempDatabase temp;
    auto& database = temp.db();
    auto customer = CustomersCompanion::insert("c-5", "g-5", "Sara", "0500");
    customer.id = 5;
    await(database.insert(customer));
    // Two orders, of which -1 gets customer 5 and -2 gets none, so the join has a matching and a
    // missing right side.
    for (const qint64 id : {qint64{-1}, qint64{-2}}) {
        auto order = OrdersCompanion::insert(QStringLiteral("u%1").arg(id), "completed");
        order.id = id;
        if (id == -1) order.customerId = 5;
        await(database.insert(order));
    }
    // The quoted aliases contain a dot, so both id columns stay apart in one row. LEFT JOIN keeps
    // the order without a customer, and descending ids put -1 before -2.
    const QString sql = QStringLiteral(
        "SELECT orders.id AS \"o.id\", orders.uuid AS \"o.uuid\", customers.full_name AS name, "
        "customers.id AS \"c.id\" FROM orders LEFT JOIN customers ON customers.id = orders.customer_id "
        "ORDER BY orders.id DESC");
    const auto rows = await(database.run([sql](DbConnection& c) {
        std::vector<std::pair<qint64, std::optional<QString>>> seen;
        // A NULL in c.id tells that the join found no customer. orders.id comes from the left side
        // and is set for both rows, so its optional can be dereferenced.
        c.forEachRow(sql, {}, [&](const ResultCursor& row) {
            seen.emplace_back(*row.integer("o.id"), row.isNull("c.id") ? std::nullopt : row.text("name"));
        });
        return seen;
    }));
    EXPECT_EQ(rows, (std::vector<std::pair<qint64, std::optional<QString>>>{{-1, "Sara"}, {-2, std::nullopt}}));

    // A row type whose columns the select does not carry, and a value by a name it does not have.
    EXPECT_THROW(await(database.run([sql](DbConnection& c) { return c.selectMapped<Order>(sql, {}, "o"); })),
                 DatabaseError);
    // The error is raised inside the row callback on the database's side and must travel through
    // forEachRow and run to the await as a DatabaseError.
    EXPECT_THROW(await(database.run([sql](DbConnection& c) {
                     c.forEachRow(sql, {}, [](const ResultCursor& row) { row.text("nope"); });
                 })),
                 DatabaseError);
}

}  // namespace
