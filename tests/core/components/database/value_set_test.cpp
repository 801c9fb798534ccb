/*
 * Exercises the companions, which are sets of column values, from validation through the SQL write
 * to the rows read back. A field is absent, present with null, or present with a value, and most
 * cases turn on that difference: an absent field is left to the column default or keeps its stored
 * value, while a null is written as NULL or refused. A set that fails validation is reported as
 * InvalidData, whereas errors from SQLite itself have the kind Sqlite. Every case works on its own
 * temporary database and awaits each write before it looks at the result.
 */
#include <gtest/gtest.h>

#include <QJsonArray>

#include "core/components/database/app_database.h"
#include "support/await.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using namespace db;

namespace {

// Only the idempotency key varies, so tests can address one entry among several by it.
OutboxOpsCompanion outboxEntry(const QString& key) {
    return OutboxOpsCompanion::insert("order", "-3", "create", "{}", key);
}

// A table name cannot be a bound parameter, so it goes into the SQL text as a quoted identifier. A
// bare count(*) gives exactly one row even for an empty table, which makes front() valid.
qint64 count(AppDatabase& database, const QString& table) {
    const auto rows = await(database.customSelect("SELECT count(*) AS n FROM " + quoteIdentifier(table)));
    return *rows.front().integer("n");
}

// Takes over the task, awaits it inside the try and returns the DatabaseError by value; other
// exception types pass through. A task that succeeds yields kind Sqlite with the message "no
// error", so a check for InvalidData also fails on an unexpected success.
DatabaseError failureOf(QCoro::Task<qint64> task) {
    try {
        await(std::move(task));
    } catch (const DatabaseError& e) {
        return e;
    }
    return DatabaseError(DatabaseError::Kind::Sqlite, "no error");
}

}  // namespace

TEST(ValueSets, OutboxInsertWithoutIdempotencyKeyFailsWithTheReportAndWritesNothing) {
    TempDatabase temp;
    auto values = outboxEntry("k");
    // The insert form demands a key as an argument, so the field has to be cleared afterwards to
    // reach the missing-value check.
    values.idempotencyKey = Value<QString>::absent();
    const auto error = failureOf(temp.db().insert(values));
    EXPECT_EQ(error.kind(), DatabaseError::Kind::InvalidData);
    EXPECT_TRUE(error.message().startsWith("Sorry, OutboxOpsCompanion(id: absent, type: order, entityId: -3, "))
        << error.message().toStdString();
    EXPECT_TRUE(error.message().endsWith(
        " cannot be used for that because: \n• idempotencyKey: This value was required, but isn't present\n"))
        << error.message().toStdString();
    // Counted through the same database, which also shows that it stays usable after a rejected
    // set.
    EXPECT_EQ(count(temp.db(), "outbox_ops"), 0);
}

TEST(ValueSets, ValidationReportsEveryFailingSlot) {
    struct Case {
        const char* name;
        // Builds the task from the database passed in, so the table of cases can be set up before
        // any database exists.
        std::function<QCoro::Task<qint64>(AppDatabase&)> write;
        QString expectedLines;
    };
    const std::vector<Case> cases{
        {"null in a non-null column",
         [](AppDatabase& d) {
             auto v = outboxEntry("k");
             // Assigning nullopt makes the field present with null, which is not the same as
             // absent. The table has the default 'pending' for status, but a default only stands
             // in for an absent field, so the null is refused.
             v.status = std::nullopt;
             return d.insert(v);
         },
         "• status: This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.\n"},
        {"two missing columns",
         [](AppDatabase& d) {
             auto v = OrderTendersCompanion::insert(1, "Cash", 5.0, "idle");
             // Two fields are cleared to show that validation goes on after the first failure and
             // lists both, in column order.
             v.orderId = Value<qint64>::absent();
             v.status = Value<QString>::absent();
             return d.insert(v);
         },
         "• orderId: This value was required, but isn't present\n• status: This value was required, but isn't present\n"},
        {"location without is_active",
         [](AppDatabase& d) {
             auto v = LocationCompanion::insert(4, "ar", "en", true, "C1");
             v.isActive = Value<bool>::absent();
             return d.insert(v);
         },
         "• isActive: This value was required, but isn't present\n"},
        {"update with null in a non-null column",
         [](AppDatabase& d) -> QCoro::Task<qint64> {
             // This lambda is itself a coroutine, so v lives in its frame until the update ends,
             // and the result is returned as the qint64 task that Case requires. Only status is
             // reported although uuid is absent as well: an update does not ask for the columns an
             // insert needs.
             OrdersCompanion v;
             v.status = std::nullopt;
             co_return co_await d.update(v, std::nullopt);
         },
         "• status: This column is not nullable and doesn't have a default value. Null fields thus can't be inserted.\n"},
    };
    TempDatabase temp;
    for (const auto& c : cases) {
        const auto error = failureOf(c.write(temp.db()));
        EXPECT_EQ(error.kind(), DatabaseError::Kind::InvalidData) << c.name;
        // Matching from "because:" to the end proves that these are the only lines reported, not
        // merely that they occur.
        EXPECT_TRUE(error.message().endsWith("because: \n" + c.expectedLines)) << c.name << ": "
                                                                               << error.message().toStdString();
    }
}

TEST(ValueSets, InsertFormDefaultsApply) {
    TempDatabase temp;
    auto& database = temp.db();
    // Taken in whole seconds, like the stored default, so the later comparison holds even when the
    // insert falls in the same second.
    const auto before = QDateTime::currentSecsSinceEpoch();
    const qint64 id = await(database.insert(outboxEntry("key-1")));
    await(database.insert(TenantCompanion::insert("t1", "d", "ar", "en", "cd", "#2", "#1", "#3", "#4", "logo")));
    await(database.insert(ItemsCompanion::insert("Tea")));
    // selectSingle throws unless the table holds exactly one row, which is why each table gets a
    // single insert here.
    const auto op = await(database.run([](DbConnection& c) { return c.selectSingle<OutboxOp>(); }));
    EXPECT_EQ(op.id, id);
    EXPECT_EQ(op.status, "pending");
    EXPECT_EQ(op.attempts, 0);
    EXPECT_EQ(op.priority, 10);
    EXPECT_GE(op.nextRetryAt.toSecsSinceEpoch(), before);
    // SQLite keeps the current time fixed within one statement, so two time defaults filled by one
    // insert agree exactly, even if the second turns over meanwhile.
    EXPECT_EQ(op.nextRetryAt, op.createdAt);
    EXPECT_FALSE(op.lastError.has_value());
    const auto tenant = await(database.run([](DbConnection& c) { return c.selectSingle<TenantData>(); }));
    EXPECT_EQ(tenant.permissionJson, "[]");
    EXPECT_EQ(tenant.departmentsJson, "[]");
    EXPECT_EQ(tenant.solutionsJson, "[]");
    EXPECT_FALSE(tenant.isUserDevice);
    EXPECT_FALSE(tenant.role.has_value());
    const auto item = await(database.run([](DbConnection& c) { return c.selectSingle<Item>(); }));
    EXPECT_EQ(item.type, "product");
    EXPECT_TRUE(item.isActive);
    EXPECT_FALSE(item.isAvailableForEcommerce);
    EXPECT_EQ(item.quantity, 0);
}

TEST(ValueSets, UpsertWritesOnlyPresentColumnsAndNullsWhenAsked) {
    TempDatabase temp;
    auto& database = temp.db();
    auto session = PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(1'700'000'000), "open");
    session.id = 7;
    session.cashierInfo = QString(R"({"name":"Sara"})");
    session.vatNumber = QString("300");
    await(database.upsert(session));
    // An upsert is validated as an insert, so it carries the required columns too.
    auto change = PosSessionsCompanion::insert(QDateTime::fromSecsSinceEpoch(1'700'000'000), "closed");
    // The same id as the stored session turns this upsert into an update of that row instead of a
    // second insert.
    change.id = 7;
    change.vatNumber = std::nullopt;  // present null writes NULL
    await(database.upsert(change));
    const auto rows = await(database.select<PosSession>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].status, "closed");
    // cashierInfo was absent from the change, so the first value survives; replacing the whole row
    // would have lost it.
    EXPECT_EQ(rows[0].cashierInfo, R"({"name":"Sara"})");
    EXPECT_FALSE(rows[0].vatNumber.has_value());
    EXPECT_EQ(rows[0].openedAt.toSecsSinceEpoch(), 1'700'000'000);

    // A location value set never writes id, so a second write lands on row 1.
    await(database.upsert(LocationCompanion::insert(4, "ar", "en", true, "A")));
    await(database.upsert(LocationCompanion::insert(5, "ar2", "en2", false, "B")));
    const auto locations = await(database.select<LocationData>());
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_EQ(locations[0].id, 1);
    EXPECT_EQ(locations[0].locationId, 5);

    // Composite key: the same pair upserted twice stays one row; a plain insert of it fails.
    await(database.upsert(CategoryItemsCompanion::insert(1, 2)));
    await(database.upsert(CategoryItemsCompanion::insert(1, 2)));
    EXPECT_EQ(count(database, "category_items"), 1);
    EXPECT_EQ(failureOf(database.insert(CategoryItemsCompanion::insert(1, 2))).kind(), DatabaseError::Kind::Sqlite);
}

TEST(ValueSets, UpdateAndDeleteCountRows) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.insert(outboxEntry("a")));
    await(database.insert(outboxEntry("b")));
    EXPECT_EQ(await(database.update(OutboxOpsCompanion{}, std::nullopt)), 0);  // nothing present: nothing sent
    OutboxOpsCompanion failed;
    failed.status = QString("failed");
    failed.lastError = QString("HTTP 500");
    const auto& table = OutboxOp::table();
    // Entry a becomes failed, which leaves b as the only pending one. The next call therefore
    // removes b alone, the unfiltered remove takes the remaining a, and the last finds an empty
    // table and returns 0.
    EXPECT_EQ(await(database.update(failed, table.col("idempotency_key").eq(QString("a")))), 1);
    EXPECT_EQ(await(database.remove(table, table.col("status").eq(QString("pending")))), 1);
    EXPECT_EQ(await(database.remove(table)), 1);
    EXPECT_EQ(await(database.remove(table)), 0);
}

TEST(ValueSets, StoredFormsOfKinds) {
    TempDatabase temp;
    auto& database = temp.db();
    // The time lies 900 ms past a full second. It is stored as 1'700'000'000, so the fraction is
    // cut off; rounding would have given 1'700'000'001.
    const QDateTime withFraction = QDateTime::fromMSecsSinceEpoch(1'700'000'000'900, Qt::UTC);
    auto order = OrdersCompanion::insert("R-1", "completed");
    order.id = -1;
    order.createdAt = withFraction;
    // In doubles this product is 0.30000000000000004, not 0.3, so the exact comparison below shows
    // that the value goes through storage without rounding.
    order.subtotal = 0.1 * 3;
    await(database.insert(order));
    const auto raw = await(database.customSelect("SELECT created_at, send_to_pos, typeof(created_at) AS t FROM orders"));
    EXPECT_EQ(*raw[0].integer("created_at"), 1'700'000'000);
    EXPECT_EQ(*raw[0].text("t"), "integer");
    EXPECT_EQ(*raw[0].integer("send_to_pos"), 0);
    const auto row = await(database.select<Order>()).front();
    EXPECT_EQ(row.createdAt->toMSecsSinceEpoch(), 1'700'000'000'000);
    // Written as UTC but read back as local time: the moment is kept, the time spec is not.
    EXPECT_EQ(row.createdAt->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(*row.subtotal, 0.30000000000000004);
    EXPECT_NE(*row.createdAt, withFraction);
    // A filter compares whole seconds: the written value with its fraction finds the row.
    const auto& orders = Order::table();
    EXPECT_TRUE(await(database.select<Order>({orders.col("created_at").eq(Col::of(withFraction)), {}, {}, {}})).size() == 1);
    // Raw statements skip companion validation, so the table itself has to refuse these two: a 2
    // in a flag column, and a uuid already used by the order above.
    EXPECT_THROW(await(database.customStatement("UPDATE orders SET send_to_pos = 2")), DatabaseError);
    EXPECT_THROW(await(database.customStatement("INSERT INTO orders (uuid, status) VALUES ('R-1', 'x')")), DatabaseError);
}

TEST(ValueSets, RowTextFormJsonMapAndEquality) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.insert(IdMapCompanion::insert("order", "-4")));
    const auto rows = await(database.select<IdMapData>());
    const auto& row = rows.front();
    EXPECT_TRUE(row.describe().startsWith("IdMapData(id: 1, entityType: order, localId: -4, backendId: null, createdAt: "))
        << row.describe().toStdString();
    const QJsonObject json = row.toJson();
    EXPECT_EQ(json.value("entityType").toString(), "order");
    EXPECT_TRUE(json.value("backendId").isNull());
    // JSON carries the time in milliseconds, while the column holds seconds.
    EXPECT_EQ(json.value("createdAt").toInteger(), row.createdAt.toMSecsSinceEpoch());
    auto other = row;
    EXPECT_EQ(other, row);
    EXPECT_EQ(other.hash(), row.hash());
    // One second is the smallest step the column can store, and it is enough to make the rows
    // unequal.
    other.createdAt = other.createdAt.addSecs(1);
    EXPECT_NE(other, row);
    OrderItem line;
    line.price = std::numeric_limits<double>::quiet_NaN();
    EXPECT_NE(line, line);  // NaN equals nothing

    auto values = IdMapCompanion::fromRow(row);
    EXPECT_TRUE(values.backendId.isAbsent());  // an empty optional field is left out
    EXPECT_EQ(values.localId.value(), "-4");
    const auto map = columnValues(values);
    // Absent fields are left out of the map: id_map has five columns, and without backend_id four
    // remain, in column order with created_at last.
    ASSERT_EQ(map.size(), 4u);
    EXPECT_EQ(map.back().name(), "created_at");

    auto link = CategoryItemsCompanion::insert(3, 9);
    // The text form also lists a rowid slot, which is not a declared column of the table, and
    // prints unset fields as absent.
    EXPECT_EQ(link.describe(), "CategoryItemsCompanion(categoryId: 3, itemId: 9, rowid: absent)");
}

TEST(ValueSets, InsertOrIgnoreKeepsTheExistingRow) {
    TempDatabase temp;
    auto& database = temp.db();
    auto first = IdMapCompanion::insert("customer", "-1");
    // Only the first row has a backend id, so finding 55 at the end shows that the ignored insert
    // neither replaced the row nor cleared the field.
    first.backendId = QString("55");
    await(database.insert(first));
    EXPECT_EQ(failureOf(database.insert(IdMapCompanion::insert("customer", "-1"))).kind(), DatabaseError::Kind::Sqlite);
    await(database.insert(IdMapCompanion::insert("customer", "-1"), InsertMode::InsertOrIgnore));
    const auto rows = await(database.select<IdMapData>());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].backendId, "55");
}

TEST(ValueSets, ReferencesAreDeclaredButNotEnforced) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.insert(OrderTendersCompanion::insert(-99, "Cash", 1.0, "idle")));  // no such order
    auto order = OrdersCompanion::insert("u1", "completed");
    // No session 5 exists, although orders declares this column as a reference to pos_sessions.
    // The insert passes because SQLite checks references only on a connection with foreign_keys
    // switched on; switching it on would make this fail.
    order.posSessionId = 5;
    await(database.insert(order));
    await(database.upsert(PosSessionsCompanion::insert(QDateTime::currentDateTime(), "open")));
    EXPECT_EQ(await(database.remove(PosSession::table())), 1);
    EXPECT_EQ(await(database.read([](DbConnection& c) { return c.selectSingle<Order>(); })).posSessionId, 5);
}

TEST(ValueSets, SingleFormsCheckTheRowCount) {
    TempDatabase temp;
    auto& database = temp.db();
    // With no rows the OrNull form gives an empty optional, while the plain form throws.
    EXPECT_FALSE(await(database.run([](DbConnection& c) { return c.selectSingleOrNull<SyncStateData>(); })).has_value());
    EXPECT_THROW(await(database.run([](DbConnection& c) { return c.selectSingle<SyncStateData>(); })), DatabaseError);
    await(database.insert(UserCompanion::insert(1, "a")));
    await(database.customStatement("INSERT INTO user (id, user_id, name) VALUES (2, 2, 'b')"));
    // The OrNull form tolerates a missing row but not a second one: two rows are an error, and
    // neither is picked silently.
    EXPECT_THROW(await(database.run([](DbConnection& c) { return c.selectSingleOrNull<UserData>(); })), DatabaseError);
    const auto& users = UserData::table();
    // The true beside the id column means descending order, so with a limit of 1 the row with id
    // 2, named b, is the one returned.
    const auto first = await(database.select<UserData>({std::nullopt, {{users.col("id"), true}}, 1, {}}));
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].name, "b");
}
