// The schema upgrade of a large version-8 file: 50,000 items with their interim quantity rows and
// 20,000 orders brought to version 29 (step 9 moves the quantities, step 12 gives every order a uuid).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include "core/app_session/data/app_session_migration_store.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/migrations/migration_environment.h"

namespace {

constexpr int kItems = 50000;
constexpr int kOrders = 20000;

// Fills a new file in the order the upgrade needs: old tables, the schema's own create statements,
// rows, and the version number last. SQLiteCpp throws on a failing statement, so a half-written
// file never gets as far as being marked version 8.
void writeVersion8File(const QString& path) {
    SQLite::Database raw(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    raw.exec(R"(
CREATE TABLE tenant ("tenant_id" TEXT NOT NULL, "domain" TEXT NOT NULL, "company_name_ar" TEXT NOT NULL,
  "company_name_en" TEXT NOT NULL, "company_domain" TEXT NOT NULL, "secondary_color" TEXT NOT NULL,
  "primary_color" TEXT NOT NULL, "gradient_start_color" TEXT NOT NULL, "gradient_end_color" TEXT NOT NULL,
  "logo_square_path" TEXT NOT NULL, is_user_device INTEGER NOT NULL DEFAULT 0, device_id TEXT, device_name TEXT,
  PRIMARY KEY ("tenant_id"));
CREATE TABLE location (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, location_id INTEGER NOT NULL, name_ar TEXT NOT NULL,
  name_en TEXT NOT NULL, is_active INTEGER NOT NULL, code TEXT NOT NULL, location_token TEXT, email TEXT,
  location_user_id INTEGER);
CREATE TABLE user (id INTEGER NOT NULL DEFAULT 1 PRIMARY KEY, user_id INTEGER NOT NULL, name TEXT NOT NULL,
  email TEXT, phone_number TEXT);
CREATE TABLE items (id INTEGER NOT NULL PRIMARY KEY, name TEXT NOT NULL, price REAL);
CREATE TABLE item_quantities (id INTEGER NOT NULL PRIMARY KEY, item_id INTEGER NOT NULL REFERENCES items(id),
  quantity INTEGER NOT NULL DEFAULT 0, minimum_quantity INTEGER NOT NULL DEFAULT 0, location_id INTEGER NOT NULL DEFAULT 1,
  created_at INTEGER NULL, updated_at INTEGER NULL, deleted_at INTEGER NULL);
CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, status TEXT NOT NULL, total_price REAL);
CREATE TABLE customers (id INTEGER NOT NULL PRIMARY KEY, global_id TEXT NOT NULL, full_name TEXT NOT NULL,
  phone_number TEXT NOT NULL);
CREATE TABLE outbox_ops (id INTEGER PRIMARY KEY AUTOINCREMENT, type TEXT NOT NULL, entity_id TEXT NOT NULL,
  operation TEXT NOT NULL, payload_json TEXT NOT NULL, idempotency_key TEXT NOT NULL UNIQUE,
  status TEXT NOT NULL DEFAULT 'pending', attempts INTEGER NOT NULL DEFAULT 0, next_retry_at INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL DEFAULT 0, last_error TEXT);
CREATE TABLE pos_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, opened_at INTEGER NOT NULL, status TEXT NOT NULL);
)");
    // Runs after the hand-written tables, so those already exist in their old shape when these
    // statements are executed.
    for (const auto* table : AppDatabase::allSchemaEntities()) raw.exec(table->createStatement().toStdString());
    // One transaction for all 120,000 inserts (50,000 items, 50,000 quantities, 20,000 orders).
    // Without it SQLite would commit each insert by itself, which makes the setup far slower.
    SQLite::Transaction transaction(raw);
    SQLite::Statement item(raw, "INSERT INTO items (id, name, price) VALUES (?, ?, 1.5)");
    // The row's own id is left out, so SQLite assigns it, and location_id takes its default of 1.
    SQLite::Statement quantity(raw, "INSERT INTO item_quantities (item_id, quantity, minimum_quantity) VALUES (?, ?, 2)");
    // Starts at 1 so that the item ids are 1 to 50,000; each item goes in before the quantity row
    // that refers to it.
    for (int i = 1; i <= kItems; ++i) {
        item.bind(1, i);
        item.bind(2, "Item");
        item.exec();
        // A statement that has run must be reset before it can be bound and executed again.
        item.reset();
        quantity.bind(1, i);
        // Quantities run from 0 to 39 and repeat: item 39 gets 39, item 40 gets 0. So 1,250 items
        // have a quantity of zero.
        quantity.bind(2, i % 40);
        quantity.exec();
        quantity.reset();
    }
    SQLite::Statement order(raw, "INSERT INTO orders (status, total_price) VALUES ('completed', 10)");
    for (int i = 0; i < kOrders; ++i) {
        order.exec();
        order.reset();
    }
    transaction.commit();
    // A new SQLite file has user_version 0; this number tells the upgrade which step to start
    // from.
    raw.exec("PRAGMA user_version = 8;");
}

}  // namespace

// The upgrade changes the file, so every round needs a freshly written one; a file used before
// would already be at version 29. Writing it and opening the preferences happen while the timer is
// paused.
static void BM_UpgradeLargeVersion8FileTo29(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.path();
        writeVersion8File(dir.filePath(QStringLiteral("db.sqlite")));
        InMemorySecureStorage storage;
        auto secure = std::make_shared<InMemorySecureStorage>();
        auto store = QCoro::waitFor(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        auto prefs = std::make_shared<AppSessionPrefs>(std::make_shared<PreferencesDaoImpl>(store), secure);
        // The options get the folder, not the file, so the name db.sqlite used above has to be the
        // one AppDatabase opens. They also keep a plain pointer to `storage`, which must outlive
        // the database.
        AppDatabase::Options options{[path] { return path; }, &storage, {}, {}};
        options.migrations = std::make_shared<MigrationEnvironment>(
            MigrationEnvironment{std::make_shared<AppSessionMigrationStore>(prefs), secure, nullptr});
        state.ResumeTiming();
        {
            // The inner block closes the database before the temporary folder and `storage` go
            // away, and puts the closing into the measured time.
            AppDatabase database(options, Clock::system());
            // Waiting for this answer keeps the upgrade inside the measured time, whether it runs
            // in the constructor or at the first query.
            const auto rows = QCoro::waitFor(database.customSelect(QStringLiteral("PRAGMA user_version")));
            // Any version other than 29 fails the benchmark, so the time of an upgrade that did
            // not finish is not reported as a result.
            if (rows.front().integer(QStringLiteral("user_version")) != 29) state.SkipWithError("not upgraded");
        }
    }
}
// Wall time also counts waiting for the disk and work done on other threads, which this thread's
// CPU time would miss. One round is enough, since each needs its own large file.
BENCHMARK(BM_UpgradeLargeVersion8FileTo29)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
