#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>
#include <sqlite3.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/bootstrap_engine.h"
#include "support/await.h"
#include "support/sync_tenant.h"

using test_support::await;

namespace {

constexpr char kDirVariable[] = "VANTO_BOOTSTRAP_CRASH_DIR";
constexpr char kPortVariable[] = "VANTO_BOOTSTRAP_CRASH_PORT";
constexpr char kKillVariable[] = "VANTO_BOOTSTRAP_CRASH_KILL_AT";
constexpr int kRuns = 12;

// Counts row writes on the connection and kills the process at the chosen one (0: never).
std::atomic<long> writes{0};
long killAt = 0;

void onWrite(void*, int, const char*, const char*, sqlite3_int64) {
    if (++writes == killAt) std::raise(SIGKILL);
}

AppDatabase::Options optionsFor(const QString& directory, SecureStorage* storage) {
    return AppDatabase::Options{[directory] { return directory; }, storage, {}, {}};
}

// Five pages of items (two category links each, one for every fifth), two of customers, one of categories.
void script(ScriptedSyncTenant& tenant) {
    std::vector<QJsonObject> categories, items, customers;
    for (int i = 1; i <= 30; ++i) categories.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("C%1").arg(i)}}}});
    for (int i = 1; i <= 450; ++i)
        items.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(i)}, {"ar", "صنف"}}},
                         {"sku", QStringLiteral("SKU-%1").arg(i)}, {"price", 1.5 + i}, {"quantity", i % 9},
                         {"categories", QJsonArray{QJsonObject{{"id", 1 + i % 30}}, QJsonObject{{"id", 1 + (i * 7) % 30}}}}});
    for (int i = 1; i <= 1500; ++i)
        customers.push_back({{"id", i}, {"uuid", QStringLiteral("cu-%1").arg(i)}, {"global_id", QStringLiteral("g%1").arg(i)},
                             {"full_name", QStringLiteral("Customer %1").arg(i)}, {"phone_number", QStringLiteral("05%1").arg(i)}});
    tenant.setDataset(QStringLiteral("categories"), categories);
    tenant.setDataset(QStringLiteral("items"), items);
    tenant.setDataset(QStringLiteral("customers"), customers);
    tenant.setLatestSyncId(4711);
}

void runBootstrap(AppDatabase& database, std::shared_ptr<RestClient> client) {
    SyncDao syncDao(database, Clock::system());
    CatalogDao catalogDao(database, Clock::system());
    BootstrapEngine engine(syncDao, catalogDao, std::make_shared<SyncRemoteDataSource>(std::move(client)));
    await(engine.run([] { return false; }));
}

// Row counts and a checksum over every stored record of the catalog and the customers, and whether
// the search index holds every item.
QString fingerprint(AppDatabase& database) {
    auto work = [](db::DbConnection& c) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        QStringList counts;
        for (const char* table : {"categories", "items", "category_items", "customers", "sync_state"}) {
            const QString name = QString::fromLatin1(table);
            QString order = name == QLatin1String("category_items") ? QStringLiteral("item_id, category_id") : QStringLiteral("1");
            const QString columns = name == QLatin1String("sync_state") ? QStringLiteral("id, last_cursor") : QStringLiteral("*");
            const auto rows = c.query(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(columns, name, order));
            counts << name + QLatin1Char('=') + QString::number(rows.size());
            for (const auto& row : rows)
                for (const auto& value : row.values()) hash.addData(db::valuesKey({value}).toUtf8());
        }
        const auto phase = c.query(QStringLiteral("SELECT phase FROM bootstrap_state"));
        counts << QStringLiteral("phase=") + (phase.empty() ? QString() : phase.front().text(QStringLiteral("phase")).value_or(QString()));
        return counts.join(QLatin1Char(' ')) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex());
    };
    return await(database.run(std::move(work)));
}

}  // namespace

// Runs only as a child of the suite below: a bootstrap killed at the chosen row write.
TEST(BootstrapCrashChild, DownloadsUntilKilled) {
    const QString directory = qEnvironmentVariable(kDirVariable);
    if (directory.isEmpty()) GTEST_SKIP() << "runs only as a child of the bootstrap crash suite";
    killAt = qEnvironmentVariable(kKillVariable).toLong();
    InMemorySecureStorage storage;
    AppDatabase database(optionsFor(directory, &storage), Clock::system());
    await(database.run([](db::DbConnection& c) { sqlite3_update_hook(c.database().getHandle(), &onWrite, nullptr); }));
    SyncTenantClient tenant(qEnvironmentVariableIntValue(kPortVariable));
    runBootstrap(database, tenant.client);
    std::cout << "writes " << writes.load() << std::endl;
}

// A bootstrap killed at a random row write and run again in a new process ends with the same rows,
// cursor and phase as one that was never interrupted, and its searches find every item.
TEST(BootstrapCrashSuite, AKilledDownloadResumedEndsWithTheRowsOfAnUninterruptedOne) {
    ScriptedSyncTenant tenant;
    script(tenant);
    auto spawn = [&](const QString& directory, long kill) {
        auto child = std::make_unique<QProcess>();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kDirVariable, directory);
        environment.insert(kPortVariable, QString::number(tenant.server().port()));
        environment.insert(kKillVariable, QString::number(kill));
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=BootstrapCrashChild.DownloadsUntilKilled")});
        return child;
    };

    QString expected;
    long total = 0;
    {
        QTemporaryDir dir;
        auto child = spawn(dir.path(), 0);
        ASSERT_TRUE(child->waitForFinished(30000));
        const QString out = QString::fromUtf8(child->readAllStandardOutput());
        const int at = out.indexOf(QStringLiteral("writes "));
        ASSERT_GE(at, 0) << out.toStdString();
        total = out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).toLong();
        ASSERT_GT(total, 100);
        InMemorySecureStorage storage;
        AppDatabase database(optionsFor(dir.path(), &storage), Clock::system());
        expected = fingerprint(database);
    }
    EXPECT_TRUE(expected.contains(QStringLiteral("items=450 category_items=810 customers=1500"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("phase=completed"))) << expected.toStdString();

    QRandomGenerator random(20261227);
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir dir;
        auto child = spawn(dir.path(), 1 + random.bounded(static_cast<int>(total)));
        ASSERT_TRUE(child->waitForFinished(30000));
        if (child->exitStatus() == QProcess::CrashExit) ++killed;
        auto resumed = spawn(dir.path(), 0);
        ASSERT_TRUE(resumed->waitForFinished(30000));
        ASSERT_EQ(resumed->exitStatus(), QProcess::NormalExit) << resumed->readAllStandardError().toStdString();
        InMemorySecureStorage storage;
        AppDatabase database(optionsFor(dir.path(), &storage), Clock::system());
        EXPECT_EQ(fingerprint(database), expected) << "run " << run;
        // The search index was refilled, whatever page the kill hit.
        CatalogDao catalog(database, Clock::system());
        std::size_t hits = 0;
        auto watch = catalog.searchItems(QStringLiteral("item 44"), nullptr, [&hits](const std::vector<db::Item>& items) {
            hits = items.size() + 1;
        });
        ASSERT_TRUE(test_support::waitUntil([&hits] { return hits != 0; })) << "run " << run;
        EXPECT_EQ(hits - 1, 11u) << "run " << run;  // 44 and 440 to 449
    }
    EXPECT_GT(killed, kRuns / 2);
}
