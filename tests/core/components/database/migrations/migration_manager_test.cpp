#include <gtest/gtest.h>

#include <QDir>
#include <QJsonDocument>

#include "core/app_session/data/app_session_migration_store.h"
#include "core/components/database/migrations/migration_manager.h"
#include "support/await_catching.h"
#include "support/db_fixtures/db_fixtures.h"
#include "support/session_fixture.h"

using namespace test_support;

namespace {

struct Report {
    QStringList breadcrumbs;
    QList<QJsonObject> contexts;
};

class RecordingReporter final : public MigrationReporter {
public:
    explicit RecordingReporter(Report& report) : report_(report) {}
    QCoro::Task<> breadcrumb(QString category, QString message) override {
        report_.breadcrumbs << category + QLatin1Char('|') + message;
        co_return;
    }
    QCoro::Task<> capture(std::exception_ptr, QMap<QString, QJsonObject> contexts) override {
        report_.contexts << contexts.value(QStringLiteral("migration"));
        co_return;
    }

private:
    Report& report_;
};

// The session store, failing when step 23 removes the user token.
class FailingStore final : public MigrationSessionStore {
public:
    explicit FailingStore(std::shared_ptr<MigrationSessionStore> inner) : inner_(std::move(inner)) {}
    QCoro::Task<bool> has(MigrationSessionEntry e) override { return inner_->has(e); }
    QCoro::Task<std::optional<QString>> text(MigrationSessionEntry e) override { return inner_->text(e); }
    QCoro::Task<> setText(MigrationSessionEntry e, QString v) override { return inner_->setText(e, std::move(v)); }
    QCoro::Task<> setFlag(MigrationSessionEntry e, bool v) override { return inner_->setFlag(e, v); }
    QCoro::Task<> remove(MigrationSessionEntry e) override {
        if (e == MigrationSessionEntry::token) throw std::runtime_error("secure storage failed");
        return inner_->remove(e);
    }
    void clearSessionRows(db::DbConnection& c) override { inner_->clearSessionRows(c); }
    QCoro::Task<> clearSessionEntries() override { return inner_->clearSessionEntries(); }

private:
    std::shared_ptr<MigrationSessionStore> inner_;
};

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(f.database.directory()); }

    // Opens the fixture's file with the upgrade; the first statement runs the open.
    std::unique_ptr<AppDatabase> open(bool failAtStep23 = false) {
        f.database.close();
        auto options = f.database.options();
        std::shared_ptr<MigrationSessionStore> store = std::make_shared<AppSessionMigrationStore>(f.prefs);
        if (failAtStep23) store = std::make_shared<FailingStore>(store);
        options.migrations = std::make_shared<MigrationEnvironment>(
            MigrationEnvironment{store, f.keyring, std::make_shared<RecordingReporter>(report)});
        return std::make_unique<AppDatabase>(options);
    }
    static void touch(AppDatabase& db) { await(db.customSelect(QStringLiteral("SELECT 1"))); }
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
    void legacy(const char* key, const char* value) { await(f.keyring->items.write(QString::fromLatin1(key), QString::fromUtf8(value))); }

    SessionFixture f;
    Report report;
};

}  // namespace

TEST_F(Upgrade, NewFileGetsTheSchemaWithoutBreadcrumb) {
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"), 16);
    EXPECT_TRUE(report.breadcrumbs.isEmpty());
}

TEST_F(Upgrade, Version18StoreDeviceReachesTheCurrentShapeAndSession) {
    writeFixture(f.database.filePath(), 18);
    legacy("token", "user-legacy-token");
    legacy("login", "true");
    legacy("pass", "old-password");
    legacy("device_uuid", "uuid-18");
    legacy("session.first_entry", "1");
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    for (const auto* table : AppDatabase::allSchemaEntities()) {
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

    for (const char* key : {"token", "login", "introOff", "email", "pass", "userToken", "device_uuid", "user", "role",
                            "employeeID", "session.first_entry"}) {
        EXPECT_FALSE(await(f.keyring->items.contains(QString::fromLatin1(key)))) << key;
    }
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
    EXPECT_EQ(f.prefs->isLoggedIn().read(), false);
    EXPECT_EQ(f.prefs->deviceMode().read(), QStringLiteral("store"));
    EXPECT_EQ(f.prefs->activeTenantId().read(), QStringLiteral("acme"));
    EXPECT_EQ(f.prefs->deviceId().read(), QStringLiteral("dev-9"));
    EXPECT_EQ(f.prefs->deviceUuid().read(), QStringLiteral("uuid-18"));
    EXPECT_EQ(await(f.keyring->items.read(QStringLiteral("session.saved_pass"))), std::nullopt);
    EXPECT_FALSE(f.preferencesFile().contains("old-password"));
    EXPECT_FALSE(f.preferencesFile().contains("user-legacy-token"));
    EXPECT_EQ(report.breadcrumbs, QStringList{QStringLiteral("db.migration|DB migration starting: v18 → v29")});
}

TEST_F(Upgrade, Version3ReachesTheCurrentVersionWithoutInterimTables) {
    writeFixture(f.database.filePath(), 3);
    legacy("login", "maybe");
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE name IN ('tenant_old', 'user_old', 'permision')"), 0);
    EXPECT_EQ(intOf("SELECT count(*) FROM tenant") + intOf("SELECT count(*) FROM user"), 0);  // step 6 forgot them
    EXPECT_EQ(f.prefs->isLoggedIn().read(), std::nullopt);
}

TEST_F(Upgrade, Version11RenamesTheQrColumnAndGivesEveryRowAUuid) {
    writeFixture(f.database.filePath(), 11);
    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(textOf("SELECT group_concat(pos_order_qr_code) FROM orders"), "QR-1,QR-2");
    EXPECT_EQ(intOf("SELECT count(*) FROM sqlite_master WHERE name IN ('idx_orders_uuid', 'idx_customers_uuid')"), 2);
    EXPECT_EQ(intOf("SELECT count(DISTINCT uuid) FROM orders WHERE length(uuid) = 36 AND substr(uuid, 15, 1) = '4'"), 3);
    EXPECT_EQ(intOf("SELECT count(DISTINCT uuid) FROM customers"), 2);
}

TEST_F(Upgrade, AFailedStepRollsEverythingBackAndTheNextOpenFinishes) {
    writeFixture(f.database.filePath(), 20);
    legacy("token", "user-legacy-token");
    {
        auto db = open(true);
        EXPECT_NE(awaitCatching(db->customSelect(QStringLiteral("SELECT 1"))), nullptr);
    }
    EXPECT_EQ(intOf("PRAGMA user_version"), 20);
    EXPECT_TRUE(columns(QStringLiteral("tenant")).contains(QStringLiteral("can_change_location")));
    EXPECT_EQ(textOf("SELECT permission_json FROM tenant"), R"(["view tasks"])");
    EXPECT_EQ(report.breadcrumbs, QStringList{QStringLiteral("db.migration|DB migration starting: v20 → v29")});
    ASSERT_EQ(report.contexts.size(), 1);
    EXPECT_EQ(report.contexts.front(), (QJsonObject{{"from_version", 20}, {"to_version", 29}, {"failed_at_version", 23}}));

    auto db = open();
    touch(*db);
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 29);
    EXPECT_EQ(textOf("SELECT permission_json FROM tenant"), R"(["view tasks"])");
    EXPECT_EQ(await(f.prefs->token().read()), std::nullopt);
}

TEST_F(Upgrade, ANewerFileIsRefusedUntouched) {
    {
        auto raw = f.database.openRaw(SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        raw->exec("CREATE TABLE later (x INTEGER); PRAGMA user_version = 30;");
    }
    auto db = open();
    const auto error = awaitCatching(db->customSelect(QStringLiteral("SELECT 1")));
    ASSERT_NE(error, nullptr);
    try {
        std::rethrow_exception(error);
    } catch (const db::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains("30") && e.message().contains("29")) << e.message().toStdString();
    }
    db.reset();
    EXPECT_EQ(intOf("PRAGMA user_version"), 30);
    EXPECT_TRUE(report.breadcrumbs.isEmpty());
}

TEST_F(Upgrade, LaterFixturesReachTheCurrentShape) {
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
        for (const char* suffix : {"", "-wal", "-shm"}) QFile::remove(f.database.filePath() + QLatin1String(suffix));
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
            stored.sort();
            expected.sort();
            EXPECT_EQ(stored, expected) << table->name().toStdString();
        }
    }
    EXPECT_TRUE(columns(QStringLiteral("pos_sessions")).contains(QStringLiteral("pos_configuration")));
}
