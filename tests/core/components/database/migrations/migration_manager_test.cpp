/*
 * Upgrades SQLite files written at older schema versions and checks the stored version, the table
 * shapes, the surviving rows, the session entries and what was reported. A test puts a file in
 * place, plants legacy keyring items, and gets a database from the fixture, which shares its
 * preferences, keyring and report with the upgrade. Opening is lazy: the first awaited statement
 * runs the upgrade, and its exception comes out of that await. The database is then destroyed, and
 * raw connections read the file back. Items must be planted before the first statement, and the
 * raw checks come after the database is gone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>
#include <numeric>

#include "core/helpers/clock.h"
#include "core/app_session/data/app_session_migration_store.h"
#include "core/components/database/migrations/migration_manager.h"
#include "support/await_catching.h"
#include "support/db_fixtures/db_fixtures.h"
#include "support/log_capture.h"
#include "support/session_fixture.h"

using namespace test_support;

namespace {

// Lives outside the reporter, because the reporter is handed over to the migration environment
// while the test still needs to read what it collected.
struct Report {
    QStringList breadcrumbs;
    QList<QJsonObject> contexts;
};

class RecordingReporter final : public MigrationReporter {
public:
    explicit RecordingReporter(Report& report) : report_(report) {}
    QCoro::Task<> breadcrumb(QString category, QString message) override {
        // Joins both parts into one string so that a test can compare whole lists, for example
        // "db.migration|DB migration starting: v18 → v29".
        report_.breadcrumbs << category + QLatin1Char('|') + message;
        co_return;
    }
    QCoro::Task<> capture(std::exception_ptr, QMap<QString, QJsonObject> contexts) override {
        // Keeps the "migration" context and ignores the exception. A capture without that key
        // still adds an empty object, so the size of the list equals the number of captures.
        report_.contexts << contexts.value(QStringLiteral("migration"));
        co_return;
    }

private:
    // A reference, so the Report must outlive each database that holds this reporter. In the
    // fixture it is a member, while the databases are locals of the tests.
    Report& report_;
};

// The session store, failing when step 23 removes the user token.
class FailingStore final : public MigrationSessionStore {
public:
    explicit FailingStore(std::shared_ptr<MigrationSessionStore> inner) : inner_(std::move(inner)) {}
    // The forwarding methods return the inner task as it is. They are not coroutines themselves,
    // so they add no suspension point and no change in order.
    QCoro::Task<bool> has(MigrationSessionEntry e) override { return inner_->has(e); }
    QCoro::Task<std::optional<QString>> text(MigrationSessionEntry e) override { return inner_->text(e); }
    QCoro::Task<> setText(MigrationSessionEntry e, QString v) override { return inner_->setText(e, std::move(v)); }
    QCoro::Task<> setFlag(MigrationSessionEntry e, bool v) override { return inner_->setFlag(e, v); }
    QCoro::Task<> remove(MigrationSessionEntry e) override {
        // Thrown by the call itself, before any task exists, because this method has no co_await
        // or co_return. A step that awaits the call sees the exception at the same place.
        if (e == MigrationSessionEntry::token) throw std::runtime_error("secure storage failed");
        return inner_->remove(e);
    }
    void clearSessionRows(db::DbConnection& c) override { inner_->clearSessionRows(c); }
    QCoro::Task<> clearSessionEntries() override { return inner_->clearSessionEntries(); }

private:
    std::shared_ptr<MigrationSessionStore> inner_;
};

class Upgrade : public ::testing::Test {
public:
    // SQLite creates a missing file but not a missing directory, and the tests write the file
    // before any AppDatabase has opened it.
    void SetUp() override { QDir().mkpath(f.database.directory()); }

    // Opens the fixture's file with the upgrade; the first statement runs the open.
    std::unique_ptr<AppDatabase> open(bool failAtStep23 = false) {
        // Closes the fixture's own database, so that it does not hold the file while the returned
        // one upgrades it.
        f.database.close();
        auto options = f.database.options();
        // Built on the fixture's preferences, so what the steps write can be read back through
        // f.prefs. The store is made anew on each call and picks up an f.prefs that a test has
        // replaced.
        std::shared_ptr<MigrationSessionStore> store = std::make_shared<AppSessionMigrationStore>(f.prefs);
        if (failAtStep23) store = std::make_shared<FailingStore>(store);
        options.migrations = std::make_shared<MigrationEnvironment>(
            MigrationEnvironment{store, f.keyring, std::make_shared<RecordingReporter>(report)});
        return std::make_unique<AppDatabase>(options, Clock::system());
    }
    // The result is dropped; the await is there for the open. It rethrows a failed upgrade, which
    // then fails the test.
    static void touch(AppDatabase& db) { await(db.customSelect(QStringLiteral("SELECT 1"))); }
    // Opens the file and returns the message of the database error that the open fails with.
    QString failedOpen() {
        // The database is a local, so it is closed when the method returns, and the caller can
        // inspect the file with raw connections.
        auto db = open();
        // Holds the exception, or null when the open succeeded. The fixed texts returned for no
        // error and for another type contain none of the words that the callers look for, so both
        // cases fail there.
        const auto error = awaitCatching(db->customSelect(QStringLiteral("SELECT 1")));
        if (!error) return QStringLiteral("no error");
        try {
            std::rethrow_exception(error);
        } catch (const db::DatabaseError& e) {
            return e.message();
        } catch (...) {
        }
        return QStringLiteral("another error");
    }
    void removeFile() {
        // The -wal and -shm files go too, since a log left from the previous case would otherwise
        // lie beside the next fixture. A file that does not exist is no problem, because the
        // result of remove() is ignored.
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(f.database.filePath() + QLatin1String(suffix));
    }
    // Opens a new raw connection for each call, so it reads what is committed in the file. The
    // connection lives to the end of the full expression, long enough for getInt() to read the
    // column.
    int intOf(const char* sql) { return f.database.openRaw()->execAndGet(sql).getInt(); }
    std::string textOf(const char* sql) { return f.database.openRaw()->execAndGet(sql).getString(); }
    QStringList columns(const QString& table) {
        QStringList names;
        auto raw = f.database.openRaw();
        SQLite::Statement s(*raw, ("PRAGMA table_info('" + table + "')").toStdString());
        while (s.executeStep()) names << QString::fromStdString(s.getColumn("name").getString());
        return names;
    }
    QStringList declared(const db::TableDescriptor& table) {
        QStringList names;
        for (const auto& c : table.columns()) names << c.name;
        return names;
    }
    // Writes into the keyring's items directly, as an earlier app version would have left them,
    // and not through f.prefs or its cache.
    void legacy(const char* key, const char* value) { await(f.keyring->items.write(QString::fromLatin1(key), QString::fromUtf8(value))); }

    SessionFixture f;
    Report report;
};

}  // namespace

// A file that does not exist yet gets the current schema at once. As there is no older version to
// start from, no breadcrumb may appear.
TEST_F(Upgrade, NewFileGetsTheSchemaWithoutBreadcrumb) {
    auto db = open();
    touch(*db);
    // Destroying the database closes the file, so the raw connections below see its final state.
    // The other tests do the same before they check.
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    QStringList tables;
    auto raw = f.database.openRaw();
    // Ordered by rowid, sqlite_master lists tables as they were created, so the comparison also
    // covers the creation order. The filter leaves out SQLite's own tables, such as
    // sqlite_sequence for AUTOINCREMENT.
    SQLite::Statement names(*raw, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid");
    while (names.executeStep()) tables << QString::fromStdString(names.getColumn(0).getString());
    QStringList declaredOrder;
    for (const auto* table : AppDatabase::allSchemaEntities()) declaredOrder << table->name();
    EXPECT_EQ(tables, declaredOrder);
    EXPECT_TRUE(report.breadcrumbs.isEmpty());
}

// The widest case: a device in store mode at version 18 with a legacy token, login flag and
// password. It follows the tables, the session entries and the secrets through to version 29.
TEST_F(Upgrade, Version18StoreDeviceReachesTheCurrentShapeAndSession) {
    writeFixture(f.database.filePath(), 18);
    legacy("token", "user-legacy-token");
    legacy("login", "true");
    legacy("pass", "old-password");
    legacy("device_uuid", "uuid-18");
    legacy("session.first_entry", "1");
    // Capturing starts before the open, so the lines logged by the upgrade are included in the
    // search for secrets.
    LogCapture log;
    auto db = open();
    touch(*db);
    db.reset();
    for (const QString& line : log.allMessages()) {
        EXPECT_FALSE(line.contains("old-password") || line.contains("user-legacy-token")) << line.toStdString();
    }
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    for (const auto* table : AppDatabase::allSchemaEntities()) {
        // Compares names and order, so a column added at the wrong place fails here even if it
        // exists.
        EXPECT_EQ(columns(table->name()), declared(*table)) << table->name().toStdString();
    }
    EXPECT_EQ(textOf("SELECT company_telephone FROM tenant"), "0110");
    EXPECT_EQ(textOf("SELECT permission_json FROM tenant"), "[]");
    EXPECT_EQ(textOf("SELECT logo_square_path FROM tenant"), "");
    const QString location = QString::fromStdString(textOf("SELECT location_json FROM tenant"));
    EXPECT_TRUE(location.startsWith(R"({"id":5,"nameAr":)")) << location.toStdString();
    EXPECT_TRUE(location.endsWith(R"("addressText":"Main street"})")) << location.toStdString();
    EXPECT_EQ(intOf("SELECT count(*) FROM user"), 1);
    EXPECT_EQ(intOf("SELECT count(*) FROM location"), 1);

    // The planted items must be gone after the upgrade, whether their value was taken over or
    // dropped. The list also names keys that were not planted, which must not appear either.
    for (const char* key : {"token", "login", "introOff", "email", "pass", "userToken", "device_uuid", "user", "role",
                            "employeeID", "session.first_entry"}) {
        EXPECT_FALSE(await(f.keyring->items.contains(QString::fromLatin1(key)))) << key;
    }
    // The legacy token does not survive on a store device, and the login flag reads false although
    // "true" was planted. A personal device keeps its token, as a later test shows.
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
    EXPECT_EQ(f.prefs->isLoggedIn().read(), false);
    EXPECT_EQ(f.prefs->deviceMode().read(), QStringLiteral("store"));
    EXPECT_EQ(f.prefs->activeTenantId().read(), QStringLiteral("acme"));
    EXPECT_EQ(f.prefs->deviceId().read(), QStringLiteral("dev-9"));
    EXPECT_EQ(f.prefs->deviceUuid().read(), QStringLiteral("uuid-18"));
    // The old password is dropped, not moved: it is neither under the newer keyring name nor in
    // the preferences file.
    EXPECT_EQ(await(f.keyring->items.read(QStringLiteral("session.saved_pass"))), std::nullopt);
    EXPECT_FALSE(f.preferencesFile().contains("old-password"));
    EXPECT_FALSE(f.preferencesFile().contains("user-legacy-token"));
    // One breadcrumb for the whole upgrade, naming the first and the last version, not one for
    // each step.
    EXPECT_EQ(report.breadcrumbs, QStringList{QStringLiteral("db.migration|DB migration starting: v18 → v29")});
}

TEST_F(Upgrade, Version3ReachesTheCurrentVersionWithoutInterimTables) {
    writeFixture(f.database.filePath(), 3);
    // Neither true nor false, so no login flag may be derived from it: the check at the end
    // expects a missing value, not false.
    legacy("login", "maybe");
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    // The names are those of tables that exist during the steps or in old files. "permision" is
    // the stored spelling and must stay so here.
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE name IN ('tenant_old', 'user_old', 'permision')"), 0);
    EXPECT_EQ(intOf("SELECT count(*) FROM tenant") + intOf("SELECT count(*) FROM user"), 0);  // step 6 forgot them
    EXPECT_EQ(f.prefs->isLoggedIn().read(), std::nullopt);
}

TEST_F(Upgrade, Version11RenamesTheQrColumnAndGivesEveryRowAUuid) {
    writeFixture(f.database.filePath(), 11);
    auto db = open();
    touch(*db);
    db.reset();
    // group_concat skips NULL. Two codes here against three uuids below mean that an order without
    // a code is among the rows and still gets its uuid.
    EXPECT_EQ(textOf("SELECT group_concat(pos_order_qr_code) FROM orders"), "QR-1,QR-2");
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE name IN ('idx_orders_uuid', 'idx_customers_uuid')"), 2);
    // A uuid in text form has 36 characters: 8, a hyphen, 4, a hyphen, then the version digit at
    // position 15, as substr counts from 1. A '4' there marks a random uuid.
    EXPECT_EQ(intOf("SELECT count(DISTINCT uuid) FROM orders WHERE length(uuid) = 36 AND substr(uuid, 15, 1) = '4'"), 3);
    EXPECT_EQ(intOf("SELECT count(DISTINCT uuid) FROM customers"), 2);
}

TEST_F(Upgrade, AFailedStepRollsEverythingBackAndTheNextOpenFinishes) {
    writeFixture(f.database.filePath(), 20);
    legacy("token", "user-legacy-token");
    {
        // The inner scope destroys the failed database before the raw connections look at the
        // file.
        auto db = open(true);
        EXPECT_NE(awaitCatching(db->customSelect(QStringLiteral("SELECT 1"))), nullptr);
    }
    // Step 23 fails, yet the file is at 20 and not at 22. The steps before it were undone as well,
    // so no half-upgraded version can be met at the next open.
    EXPECT_EQ(intOf("PRAGMA user_version"), 20);
    EXPECT_TRUE(columns(QStringLiteral("tenant")).contains(QStringLiteral("can_change_location")));
    EXPECT_EQ(textOf("SELECT permission_json FROM tenant"), R"(["view tasks"])");
    // The breadcrumb is sent before the steps run, so it is there for a failed upgrade too.
    EXPECT_EQ(report.breadcrumbs, QStringList{QStringLiteral("db.migration|DB migration starting: v20 → v29")});
    ASSERT_EQ(report.contexts.size(), 1);
    EXPECT_EQ(report.contexts.front(), (QJsonObject{{"from_version", 20}, {"to_version", 29}, {"failed_at_version", 23}}));

    // This open uses the store that does not fail. It starts from version 20 again and must reach
    // 29 with the tenant's data intact.
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    EXPECT_EQ(textOf("SELECT permission_json FROM tenant"), R"(["view tasks"])");
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
}

TEST_F(Upgrade, ARequiredNullFailsItsStepAndIsReported) {
    writeFixture(f.database.filePath(), 26);
    {
        auto raw = f.database.openRaw();
        // CREATE TABLE AS SELECT copies columns and rows but no NOT NULL constraints. This detour
        // makes the NULL domain possible, which the original table would refuse.
        raw->exec("ALTER TABLE tenant RENAME TO t0; CREATE TABLE tenant AS SELECT * FROM t0; DROP TABLE t0;"
                  "UPDATE tenant SET domain = NULL;");
    }
    const QString message = failedOpen();
    EXPECT_TRUE(message.contains("domain")) << message.toStdString();
    EXPECT_EQ(intOf("PRAGMA user_version"), 26);
    // The row keeps its NULL: the failed step neither repaired nor deleted it, and the version
    // stayed at 26.
    EXPECT_EQ(intOf("SELECT count(*) FROM tenant WHERE domain IS NULL"), 1);
    ASSERT_EQ(report.contexts.size(), 1);
    // The first step after version 26 is the one that meets the NULL.
    EXPECT_EQ(report.contexts.front().value("failed_at_version").toInt(), 27);
}

TEST_F(Upgrade, ANewerFileIsRefusedUntouched) {
    {
        // No fixture was written, so the flags must let SQLite create the file. Version 30 is one
        // above the current 29, the smallest value that has to be refused.
        auto raw = f.database.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("CREATE TABLE later (x INTEGER); PRAGMA user_version = 30;");
    }
    const QString message = failedOpen();
    EXPECT_TRUE(message.contains("schema version 30") && message.contains("29")) << message.toStdString();
    EXPECT_EQ(intOf("PRAGMA user_version"), 30);
    // The refusal comes before the upgrade announces itself, so nothing was reported as starting.
    EXPECT_TRUE(report.breadcrumbs.isEmpty());
}

TEST_F(Upgrade, LaterFixturesReachTheCurrentShape) {
    // One query for each starting version, with the count it must give after the upgrade.
    struct Case {
        int version;
        const char* check;
        int expected;
    } cases[] = {
        {6, "SELECT count(*) FROM items", 0},
        {15, "SELECT count(*) FROM orders WHERE pos_order_qr_code = 'QR-15'", 1},
        {26, "SELECT count(*) FROM tenant WHERE departments_json = '[]' AND user_json IS NULL", 1},
        {27, "SELECT count(*) FROM user", 1},
        {28, "SELECT count(*) FROM tenant WHERE solutions_json = '[]' AND function_type_json IS NULL", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // The cases share one path, so the previous file, already at 29, must go before the next
        // fixture is written.
        removeFile();
        writeFixture(f.database.filePath(), c.version);
        auto db = open();
        touch(*db);
        db.reset();
        EXPECT_EQ(intOf("PRAGMA user_version"), 29);
        EXPECT_EQ(intOf(c.check), c.expected);
        // Columns that step 29 adds to a file written at 27 or 28 come last.
        for (const auto* table : {&db::TenantData::table(), &db::LocationData::table(), &db::UserData::table()}) {
            QStringList stored = columns(table->name());
            QStringList expected = declared(*table);
            // ALTER TABLE ADD COLUMN appends at the end, so stored and declared order may differ
            // here. Sorting both lists compares the names alone, unlike the version 18 test.
            stored.sort();
            expected.sort();
            EXPECT_EQ(stored, expected) << table->name().toStdString();
        }
    }
    EXPECT_TRUE(columns(QStringLiteral("pos_sessions")).contains(QStringLiteral("pos_configuration")));
}

// Session values come from three places: entries already set, legacy keyring items and the tenant
// row. Each case sets up one combination on a version 20 file and checks which source wins.
TEST_F(Upgrade, SessionEntriesComeFromLegacyItemsOnlyWhereStillEmpty) {
    struct Case {
        const char* name;
        // Runs after the fixture is written and before the open; verify runs once the database is
        // closed again.
        std::function<void(Upgrade&)> arrange;
        int isUserDevice;
        std::function<void(Upgrade&)> verify;
    } cases[] = {
        {"a set token wins over the legacy one",
         [](Upgrade& t) {
             t.legacy("token", "legacy");
             await(t.f.prefs->token().set(QStringLiteral("current")));
             // Without a personal mode, step 23 could remove the token, and the case could not
             // show which of the two values had won.
             await(t.f.prefs->deviceMode().set(QStringLiteral("personal")));
         },
         0,
         [](Upgrade& t) {
             EXPECT_EQ(await(t.f.prefs->token().read()), QStringLiteral("current"));
             EXPECT_EQ(t.f.prefs->deviceMode().read(), QStringLiteral("personal"));  // step 23: personal keeps it
         }},
        {"an active tenant without mode derives nothing",
         [](Upgrade& t) { await(t.f.prefs->activeTenantId().set(QStringLiteral("other"))); }, 0,
         [](Upgrade& t) {
             // The active tenant is already set, so the stored row must not fill in a mode or a
             // device id beside it.
             EXPECT_EQ(t.f.prefs->deviceMode().read(), std::nullopt);
             EXPECT_EQ(t.f.prefs->deviceId().read(), std::nullopt);
         }},
        {"a user device becomes location-personal", [](Upgrade&) {}, 1,
         [](Upgrade& t) {
             EXPECT_EQ(t.f.prefs->deviceMode().read(), QStringLiteral("locationPersonal"));
             // Nothing was arranged for this case, so the name can come from the tenant row in the
             // file alone.
             EXPECT_EQ(t.f.prefs->deviceName().read(), QStringLiteral("Till"));
         }},
        {"an empty legacy uuid is deleted, not copied", [](Upgrade& t) { t.legacy("device_uuid", ""); }, 0,
         [](Upgrade& t) {
             EXPECT_EQ(t.f.prefs->deviceUuid().read(), std::nullopt);
             EXPECT_FALSE(await(t.f.keyring->items.contains(QStringLiteral("device_uuid"))));
         }},
        {"a legacy e-mail is kept even when empty", [](Upgrade& t) { t.legacy("email", ""); }, 0,
         [](Upgrade& t) { EXPECT_EQ(t.f.prefs->savedEmail().read(), QString()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        removeFile();
        // A fresh session for each case. The keyring, its cache and the preferences are rebuilt in
        // this order because each is constructed over the one before. A kept cache could still
        // answer with values from the previous case.
        await(f.store->clear());
        f.keyring = std::make_shared<CountingSecureStorage>();
        f.secure = std::make_shared<CachingSecureStorage>(f.keyring);
        f.prefs = std::make_shared<AppSessionPrefs>(f.preferences, f.secure);
        writeFixture(f.database.filePath(), 20);
        f.database.openRaw()->exec("UPDATE tenant SET is_user_device = " + std::to_string(c.isUserDevice));
        // Has to follow the rebuild, as it writes through the new objects, and precede the first
        // statement, which runs the upgrade that reads them.
        c.arrange(*this);
        auto db = open();
        touch(*db);
        db.reset();
        EXPECT_EQ(intOf("PRAGMA user_version"), 29);
        c.verify(*this);
    }
}

TEST_F(Upgrade, QuantitiesMoveIntoItemsAndExistingUuidsStay) {
    {
        auto raw = f.database.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // A version 8 file made by hand. Item 1 has a quantity row with 7 and 3, and item 2 has
        // none. The orders carry a real uuid, an empty one and NULL.
        raw->exec(R"(
CREATE TABLE tenant (tenant_id TEXT NOT NULL PRIMARY KEY, domain TEXT NOT NULL, company_name_ar TEXT NOT NULL,
  company_name_en TEXT NOT NULL, company_domain TEXT NOT NULL, secondary_color TEXT NOT NULL, primary_color TEXT NOT NULL,
  gradient_start_color TEXT NOT NULL, gradient_end_color TEXT NOT NULL, logo_square_path TEXT NOT NULL,
  is_user_device INTEGER NOT NULL DEFAULT 0, device_id TEXT, device_name TEXT);
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, is_active INTEGER NOT NULL, code TEXT NOT NULL, location_token TEXT);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL, email TEXT,
  phone_number TEXT);
CREATE TABLE items (id INTEGER NOT NULL PRIMARY KEY, name TEXT NOT NULL);
CREATE TABLE item_quantities (id INTEGER NOT NULL PRIMARY KEY, item_id INTEGER NOT NULL, quantity INTEGER NOT NULL DEFAULT 0,
  minimum_quantity INTEGER NOT NULL DEFAULT 0, location_id INTEGER NOT NULL DEFAULT 1, created_at INTEGER NULL,
  updated_at INTEGER NULL, deleted_at INTEGER NULL);
CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, uuid TEXT);
CREATE TABLE customers (id INTEGER NOT NULL PRIMARY KEY, global_id TEXT NOT NULL, full_name TEXT NOT NULL,
  phone_number TEXT NOT NULL);
CREATE TABLE outbox_ops (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, entity_id TEXT NOT NULL,
  operation TEXT NOT NULL, payload_json TEXT NOT NULL, idempotency_key TEXT NOT NULL UNIQUE);
CREATE TABLE pos_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, opened_at INTEGER NOT NULL, status TEXT NOT NULL);
INSERT INTO items VALUES (1, 'with'), (2, 'without');
INSERT INTO item_quantities (item_id, quantity, minimum_quantity) VALUES (1, 7, 3);
INSERT INTO orders (status, uuid) VALUES ('done', 'kept-uuid'), ('done', ''), ('done', NULL);
PRAGMA user_version = 8;
)");
    }
    auto db = open();
    touch(*db);
    db.reset();
    // Item 1 takes 7/3 from its quantity row. Item 2 had none and must get zeros: a NULL would
    // make the joined text NULL, and group_concat would skip it.
    EXPECT_EQ(textOf("SELECT group_concat(quantity || '/' || minimum_quantity) FROM items ORDER BY id"), "7/3,0/0");
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE name = 'item_quantities'"), 0);
    EXPECT_EQ(textOf("SELECT uuid FROM orders WHERE id = 1"), "kept-uuid");
    // Order 1 keeps its uuid, while the empty and the NULL one each get a new value. One shared
    // value for both would give 2.
    EXPECT_EQ(intOf("SELECT count(DISTINCT uuid) FROM orders WHERE uuid <> ''"), 3);
    EXPECT_EQ(intOf("SELECT count(*) FROM outbox_ops"), 0);
    // The version 8 table had no priority column.
    EXPECT_TRUE(columns(QStringLiteral("outbox_ops")).contains(QStringLiteral("priority")));
}

// Step n leads to version n, so version 1, the oldest start, has no step of its own.
TEST(MigrationSteps, EveryVersionFrom2To29HasAStep) {
    std::vector<int> versions;
    for (const auto& [version, step] : MigrationManager::migrations()) {
        versions.push_back(version);
        // Converts the step to bool, so a version that is listed with an empty function fails
        // here.
        EXPECT_TRUE(static_cast<bool>(step)) << version;
    }
    // 2 to 29 inclusive makes 28 entries. Comparing the whole vectors finds a gap, a duplicate or
    // a wrong order.
    std::vector<int> expected(28);
    std::iota(expected.begin(), expected.end(), 2);
    EXPECT_EQ(versions, expected);
}

TEST_F(Upgrade, Version1GetsItsFirstColumnsThenEverythingElse) {
    {
        auto raw = f.database.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        // The oldest shape: location has no location_id yet, and orders, items and customers do
        // not exist. The steps must add these first columns before later ones can rely on them.
        raw->exec(R"(
CREATE TABLE tenant (id TEXT, domain TEXT, company_name_ar TEXT, company_name_en TEXT, company_domain TEXT);
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, name_ar TEXT NOT NULL, name_en TEXT NOT NULL,
  is_active INTEGER NOT NULL, code TEXT NOT NULL, location_token TEXT);
CREATE TABLE user (id INTEGER PRIMARY KEY, user_id INTEGER, name TEXT, email TEXT, phone_number TEXT,
  active_tenant TEXT, token TEXT, is_location_user INTEGER);
CREATE TABLE permision (id INTEGER PRIMARY KEY, name TEXT);
INSERT INTO location (name_ar, name_en, is_active, code) VALUES ('a', 'b', 1, 'c');
INSERT INTO permision (name) VALUES ('x');
PRAGMA user_version = 1;
)");
    }
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    for (const auto* table : AppDatabase::allSchemaEntities()) {
        // Even from version 1 the columns must end up in the declared order, not just be present.
        EXPECT_EQ(columns(table->name()), declared(*table)) << table->name().toStdString();
    }
    // The planted location row is not carried over to the current table.
    EXPECT_EQ(intOf("SELECT count(*) FROM location"), 0);
}
