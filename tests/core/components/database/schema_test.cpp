#include <gtest/gtest.h>

#include <QDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include "core/components/database/app_database.h"
#include "core/components/database/daos/dao_support.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "support/await.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;

namespace {

// Creation order, compared with sqlite_master sorted by rowid, so moving a table breaks the test
// even when the set of tables stays the same.
const QStringList kTableOrder{
    "tenant",       "location",      "user",       "categories", "items",           "category_items",
    "customers",    "pos_sessions",  "orders",     "order_tenders", "order_items",  "outbox_ops",
    "sync_state",   "bootstrap_state", "dataset_sync_progress", "id_map"};

// Reads only the first column of each row. A query without rows gives an empty list, and a loop
// over that list then checks nothing.
QStringList strings(SQLite::Database& raw, const char* sql) {
    QStringList out;
    SQLite::Statement statement(raw, sql);
    while (statement.executeStep()) out << QString::fromStdString(statement.getColumn(0).getString());
    return out;
}

int intOf(SQLite::Database& raw, const std::string& sql) { return raw.execAndGet(sql).getInt(); }

// The selected value is dropped. What matters is that the first statement makes the database open
// its file and bring the schema up, or throw, before await returns.
void touch(AppDatabase& db) { await(db.customSelect(QStringLiteral("SELECT 1"))); }

}  // namespace

TEST(AppDatabaseSchema, NothingIsTouchedUntilTheFirstStatement) {
    TempDatabase temp;
    EXPECT_FALSE(QFile::exists(temp.filePath()));
    touch(temp.db());
    EXPECT_TRUE(QFile::exists(temp.filePath()));
    // The database reports its path with native separators, so the expected path needs the same
    // conversion to match on Windows.
    EXPECT_EQ(temp.db().filePath(), QDir::toNativeSeparators(temp.filePath()));
}

TEST(AppDatabaseSchema, NewFileGetsVersion29WalAndTheSixteenTablesInOrder) {
    TempDatabase temp;
    touch(temp.db());
    auto raw = temp.openRaw();
    EXPECT_EQ(intOf(*raw, "PRAGMA user_version"), 29);
    // WAL mode is stored in the file itself, so a second connection reports it without having set
    // it.
    EXPECT_EQ(raw->execAndGet("PRAGMA journal_mode").getString(), "wal");
    // The NOT LIKE filter drops SQLite's own tables, such as sqlite_sequence, which appears as
    // soon as a table uses AUTOINCREMENT.
    EXPECT_EQ(strings(*raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                            "ORDER BY rowid"),
              kTableOrder);
    // What primary keys and UNIQUE constraints imply, and the secondary indexes kept beside the tables;
    // no view or trigger.
    for (const auto& index : strings(*raw, "SELECT name FROM sqlite_master WHERE type = 'index'")) {
        // The spaces on both sides force a whole-name match: an index called idx_orders would not
        // pass just because idx_orders_reference_number is in the list.
        const bool support = dao::SupportIndexes::statements().join(u' ').contains(u' ' + index + u' ');
        EXPECT_TRUE(index.startsWith("sqlite_autoindex_") || support) << index.toStdString();
    }
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM sqlite_master WHERE name = 'idx_orders_reference_number'"), 1);
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM sqlite_master WHERE type IN ('view', 'trigger')"), 0);
}

TEST(AppDatabaseSchema, ColumnCountsAndDeclaredOrder) {
    TempDatabase temp;
    touch(temp.db());
    auto raw = temp.openRaw();
    // Written out by hand on purpose of independence from the descriptors: a column dropped from a
    // descriptor would vanish from both sides of the second loop below, but not from these
    // numbers.
    const std::vector<std::pair<std::string, int>> counts{
        {"tenant", 27},       {"location", 18},    {"user", 6},          {"categories", 8},
        {"items", 28},        {"category_items", 2}, {"customers", 19},  {"pos_sessions", 26},
        {"orders", 43},       {"order_tenders", 11}, {"order_items", 20}, {"outbox_ops", 14},
        {"sync_state", 4},    {"bootstrap_state", 4}, {"dataset_sync_progress", 6}, {"id_map", 5}};
    for (const auto& [table, count] : counts) {
        EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM pragma_table_info('" + table + "')"), count) << table;
    }
    for (const auto* table : AppDatabase::allSchemaEntities()) {
        QStringList declared;
        for (const auto& column : table->columns()) declared << column.name;
        // The temporary string behind c_str() lives until the end of this full expression, which
        // covers the whole call to strings().
        const auto stored = strings(*raw, ("SELECT name FROM pragma_table_info('" + table->name().toStdString() +
                                           "') ORDER BY cid")
                                              .c_str());
        EXPECT_EQ(stored, declared) << table->name().toStdString();
    }
}

TEST(AppDatabaseSchema, StoredSqlCarriesDefaultsChecksAndKeys) {
    TempDatabase temp;
    touch(temp.db());
    auto raw = temp.openRaw();
    // Returns the statement text SQLite stored for the table. An unknown name gives no row, and
    // getColumn then throws instead of returning empty text.
    auto sqlOf = [&](const char* table) {
        SQLite::Statement s(*raw, "SELECT sql FROM sqlite_master WHERE name = ?");
        s.bind(1, table);
        s.executeStep();
        return QString::fromStdString(s.getColumn(0).getString());
    };
    const QString outbox = sqlOf("outbox_ops");
    EXPECT_TRUE(outbox.contains(R"("status" TEXT NOT NULL DEFAULT 'pending')"));
    // SQLite demands parentheses around a default that is an expression, and the cast turns the
    // text from strftime into an integer count of seconds.
    EXPECT_TRUE(outbox.contains(
        R"("next_retry_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)))"));
    EXPECT_TRUE(outbox.contains(R"("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT)"));
    // AUTOINCREMENT is only allowed on the column's own PRIMARY KEY, and a table may have just
    // one, so no table-level key clause may follow.
    EXPECT_FALSE(outbox.contains("PRIMARY KEY (")) << outbox.toStdString();
    EXPECT_TRUE(sqlOf("id_map").contains(R"(UNIQUE ("entity_type", "local_id"))"));
    EXPECT_TRUE(sqlOf("dataset_sync_progress").contains(R"(CHECK ("is_complete" IN (0, 1)))"));
    EXPECT_TRUE(sqlOf("dataset_sync_progress").contains(R"(PRIMARY KEY ("dataset_name"))"));
    EXPECT_TRUE(sqlOf("category_items").contains(R"(PRIMARY KEY ("category_id", "item_id"))"));
    // SQLite stores the statement without its final semicolon, so the text ends at the bracket
    // that closes the table.
    EXPECT_TRUE(sqlOf("sync_state").endsWith(R"(PRIMARY KEY ("id")))"));
    EXPECT_TRUE(sqlOf("orders").contains(R"("uuid" TEXT NOT NULL UNIQUE)"));
    EXPECT_TRUE(sqlOf("orders").contains(R"("pos_session_id" INTEGER NULL REFERENCES pos_sessions (id))"));
}

TEST(AppDatabaseSchema, CreationStatementFollowsTheDescriptor) {
    // IF NOT EXISTS makes the statement a no-op for a table that is already there, whatever
    // columns that table has.
    EXPECT_EQ(db::SyncStateData::table().createStatement(),
              R"(CREATE TABLE IF NOT EXISTS "sync_state" ("id" INTEGER NOT NULL DEFAULT 1, )"
              R"("last_cursor" TEXT NULL, "last_pull_at" INTEGER NULL, "last_push_at" INTEGER NULL, )"
              R"(PRIMARY KEY ("id"));)");
    EXPECT_EQ(db::IdMapData::table().createStatement(),
              R"(CREATE TABLE IF NOT EXISTS "id_map" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, )"
              R"("entity_type" TEXT NOT NULL, "local_id" TEXT NOT NULL, "backend_id" TEXT NULL, )"
              R"("created_at" INTEGER NOT NULL DEFAULT (CAST(strftime('%s', CURRENT_TIMESTAMP) AS INTEGER)), )"
              R"(UNIQUE ("entity_type", "local_id"));)");
    EXPECT_TRUE(db::TenantData::table().hasRowidSlot());
    EXPECT_TRUE(db::CategoryItem::table().hasRowidSlot());
    EXPECT_FALSE(db::Order::table().hasRowidSlot());
}

TEST(AppDatabaseSchema, VersionZeroFileKeepsItsTablesAndGetsTheMissingOnes) {
    TempDatabase temp;
    {
        // SQLite creates a missing file but not a missing directory. The inner block closes the
        // raw connection before the database opens the same file.
        QDir().mkpath(temp.directory());
        auto raw = temp.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("CREATE TABLE \"items\" (\"id\" INTEGER PRIMARY KEY, \"name\" TEXT); INSERT INTO items VALUES (7, 'x');");
    }
    touch(temp.db());
    auto raw = temp.openRaw();
    EXPECT_EQ(intOf(*raw, "PRAGMA user_version"), 29);
    // Still the two handmade columns, not the 28 of a fresh items table: an existing table is
    // neither altered nor rebuilt.
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM pragma_table_info('items')"), 2);
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM items"), 1);
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), 16);
}

TEST(AppDatabaseSchema, NewerFileIsRefusedAndLeftUnchanged) {
    TempDatabase temp;
    {
        QDir().mkpath(temp.directory());
        auto raw = temp.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("CREATE TABLE later (x INTEGER); PRAGMA user_version = 30;");
    }
    // Returns the error by value so that its kind and message can be checked. If the insert
    // succeeds, the kind is Sqlite, which fails the NewerSchema checks below.
    auto attempt = [&] {
        try {
            await(temp.db().insert(db::IdMapCompanion::insert("order", "-1")));
        } catch (const db::DatabaseError& e) {
            return e;
        }
        return db::DatabaseError(db::DatabaseError::Kind::Sqlite, "no error");
    };
    const auto first = attempt();
    EXPECT_EQ(first.kind(), db::DatabaseError::Kind::NewerSchema);
    EXPECT_TRUE(first.message().contains("schema version 30")) << first.message().toStdString();
    EXPECT_EQ(attempt().kind(), db::DatabaseError::Kind::NewerSchema);  // every later statement too
    temp.close();
    auto raw = temp.openRaw();
    EXPECT_EQ(intOf(*raw, "PRAGMA user_version"), 30);
    // Only the table made above is present, so the refusal came before any schema was created.
    EXPECT_EQ(intOf(*raw, "SELECT count(*) FROM sqlite_master WHERE type = 'table'"), 1);
}

TEST(AppDatabaseSchema, OlderFileWithoutUpgradeIsRefused) {
    TempDatabase temp;
    {
        QDir().mkpath(temp.directory());
        auto raw = temp.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("PRAGMA user_version = 12;");
    }
    // Unlike version 0, a nonzero version below 29 makes opening throw when no upgrade is
    // supplied, and the stored 12 stays.
    EXPECT_THROW(touch(temp.db()), db::DatabaseError);
    temp.close();
    EXPECT_EQ(intOf(*temp.openRaw(), "PRAGMA user_version"), 12);
}

TEST(AppDatabaseSchema, OlderFileRunsTheUpgradeThenStores29) {
    TempDatabase temp;
    {
        QDir().mkpath(temp.directory());
        auto raw = temp.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("PRAGMA user_version = 28;");
    }
    std::vector<std::pair<int, int>> calls;
    // Closes the helper's own database, leaving the file to the second one built below from the
    // same options.
    temp.close();
    auto options = temp.options();
    // The callback holds a reference to calls, which must therefore be declared before the
    // database so that it is destroyed after it.
    options.upgrade = [&calls](db::DbConnection&, int from, int to) { calls.emplace_back(from, to); };
    AppDatabase database(options, Clock::system());
    touch(database);
    // One call, carrying the stored version and the target version.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{28, 29}}));
}

TEST(AppDatabaseSchema, NoDataDirectoryFailsEveryStatement) {
    AppDatabase database(AppDatabase::Options{[] { return QString(); }, nullptr, {}, {}}, Clock::system());
    EXPECT_THROW(touch(database), db::DatabaseError);
    // The second attempt shows that the failure persists and is not used up by the first
    // statement.
    EXPECT_THROW(touch(database), db::DatabaseError);
}

TEST(AppDatabaseSchema, DataAccessObjectsAreTheDatabasesOwn) {
    TempDatabase temp;
    auto& db = temp.db();
    // Comparing addresses shows that an accessor hands out the same object on repeated calls, so a
    // caller may keep a reference while the database lives.
    EXPECT_EQ(&db.catalogDao(), &db.catalogDao());
    EXPECT_EQ(&db.ordersDao(), &db.ordersDao());
    EXPECT_EQ(&db.sessionDao(), &db.sessionDao());
    EXPECT_EQ(&db.syncDao(), &db.syncDao());
    EXPECT_EQ(&db.tenantDao(), &db.tenantDao());
    EXPECT_EQ(&db.locationDao(), &db.locationDao());
    EXPECT_EQ(&db.userDao(), &db.userDao());
    EXPECT_EQ(&db.catalogDao().database(), &db);
    EXPECT_FALSE(QFile::exists(temp.filePath()));  // creating them touches nothing
}
