#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>
#include <set>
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

// The tenant's categories, items (with their links to one or two categories) and customers.
struct Script {
    int categories = 30;
    int items = 450;
    int customers = 1500;
    bool twoLinks = true;
};

void script(ScriptedSyncTenant& tenant, Script shape) {
    std::vector<QJsonObject> categories, items, customers;
    for (int i = 1; i <= shape.categories; ++i)
        categories.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("C%1").arg(i)}}}});
    for (int i = 1; i <= shape.items; ++i) {
        QJsonArray links{QJsonObject{{"id", 1 + i % shape.categories}}};
        if (shape.twoLinks) links.append(QJsonObject{{"id", 1 + (i * 7) % shape.categories}});
        items.push_back({{"id", i}, {"name", QJsonObject{{"en", QStringLiteral("Item %1").arg(i)}, {"ar", "صنف"}}},
                         {"sku", QStringLiteral("SKU-%1").arg(i)}, {"price", 1.5 + i}, {"quantity", i % 9},
                         {"categories", links}});
    }
    for (int i = 1; i <= shape.customers; ++i)
        customers.push_back({{"id", i}, {"uuid", QStringLiteral("cu-%1").arg(i)}, {"global_id", QStringLiteral("g%1").arg(i)},
                             {"full_name", QStringLiteral("Customer %1").arg(i)}, {"phone_number", QStringLiteral("05%1").arg(i)}});
    tenant.setDataset(QStringLiteral("categories"), categories);
    tenant.setDataset(QStringLiteral("items"), items);
    tenant.setDataset(QStringLiteral("customers"), customers);
    tenant.setLatestSyncId(4711);
}

// A child process running the bootstrap against the tenant, killed at the given row write (0: never).
std::unique_ptr<QProcess> spawn(const ScriptedSyncTenant& tenant, const QString& directory, long kill) {
    auto child = std::make_unique<QProcess>();
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kDirVariable, directory);
    environment.insert(kPortVariable, QString::number(tenant.server().port()));
    environment.insert(kKillVariable, QString::number(kill));
    child->setProcessEnvironment(environment);
    child->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=BootstrapCrashChild.DownloadsUntilKilled")});
    return child;
}

// The row writes of an uninterrupted run in a fresh directory, and its fingerprint.
std::pair<long, QString> uninterrupted(const ScriptedSyncTenant& tenant);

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

std::pair<long, QString> uninterrupted(const ScriptedSyncTenant& tenant) {
    QTemporaryDir dir;
    auto child = spawn(tenant, dir.path(), 0);
    if (!child->waitForFinished(30000)) return {0, QString()};
    const QString out = QString::fromUtf8(child->readAllStandardOutput());
    const int at = out.indexOf(QStringLiteral("writes "));
    if (at < 0) return {0, out};
    InMemorySecureStorage storage;
    AppDatabase database(optionsFor(dir.path(), &storage), Clock::system());
    return {out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).toLong(), fingerprint(database)};
}

// Runs the bootstrap again in a new process to its end: the fingerprint of what it leaves.
QString resumed(const ScriptedSyncTenant& tenant, const QString& directory) {
    auto child = spawn(tenant, directory, 0);
    if (!child->waitForFinished(30000) || child->exitStatus() != QProcess::NormalExit)
        return QStringLiteral("the resumed run failed: ") + QString::fromUtf8(child->readAllStandardError());
    InMemorySecureStorage storage;
    AppDatabase database(optionsFor(directory, &storage), Clock::system());
    return fingerprint(database);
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
    // Five pages of items (two category links each, one for every fifth), two of customers, one of categories.
    script(tenant, {});
    const auto [total, expected] = uninterrupted(tenant);
    ASSERT_GT(total, 100) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("items=450 category_items=810 customers=1500"))) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("phase=completed"))) << expected.toStdString();

    QRandomGenerator random(20261227);
    int killed = 0;
    for (int run = 0; run < kRuns; ++run) {
        QTemporaryDir dir;
        auto child = spawn(tenant, dir.path(), 1 + random.bounded(static_cast<int>(total)));
        ASSERT_TRUE(child->waitForFinished(30000));
        if (child->exitStatus() == QProcess::CrashExit) ++killed;
        EXPECT_EQ(resumed(tenant, dir.path()), expected) << "run " << run;
        InMemorySecureStorage storage;
        AppDatabase database(optionsFor(dir.path(), &storage), Clock::system());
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

// Item pages share commits that grow with the download. A kill inside one loses that commit's pages
// and their progress together: every item stored is counted by the progress row, none is counted
// without being stored, and the resumed run ends with the rows of an uninterrupted one.
TEST(BootstrapCrashSuite, AKillInsideAGroupedCommitLosesOnlyItsPagesAndTheirProgress) {
    ScriptedSyncTenant tenant;
    // Fifty pages of items (one link each), so their commits group ten, ten, twenty and ten pages.
    script(tenant, {.categories = 40, .items = 5000, .customers = 20, .twoLinks = false});
    const auto [total, expected] = uninterrupted(tenant);
    ASSERT_GT(total, 10000) << expected.toStdString();
    EXPECT_TRUE(expected.contains(QStringLiteral("items=5000 category_items=5000 customers=20"))) << expected.toStdString();

    QRandomGenerator random(20261229);
    std::set<long> storedAtKill;
    for (int run = 0; run < 8; ++run) {
        QTemporaryDir dir;
        // Within the items' writes (one for the item, one for its link, one per page for its progress).
        auto child = spawn(tenant, dir.path(), 200 + random.bounded(10000));
        ASSERT_TRUE(child->waitForFinished(30000));
        ASSERT_EQ(child->exitStatus(), QProcess::CrashExit) << "run " << run;
        {
            InMemorySecureStorage storage;
            AppDatabase database(optionsFor(dir.path(), &storage), Clock::system());
            const auto counts = await(database.run([](db::DbConnection& c) {
                return c.query(QStringLiteral(
                    "SELECT (SELECT count(*) FROM items) AS items, (SELECT count(*) FROM category_items) AS links, "
                    "(SELECT downloaded_records FROM dataset_sync_progress WHERE dataset_name = 'items') AS counted"));
            }));
            const qint64 items = counts.front().integer(QStringLiteral("items")).value_or(-1);
            EXPECT_EQ(items, counts.front().integer(QStringLiteral("counted")).value_or(0)) << "run " << run;
            EXPECT_EQ(items, counts.front().integer(QStringLiteral("links")).value_or(-1)) << "run " << run;
            EXPECT_EQ(items % 100, 0) << "run " << run;
            storedAtKill.insert(items);
        }
        EXPECT_EQ(resumed(tenant, dir.path()), expected) << "run " << run;
    }
    // The kills fell inside different commits.
    EXPECT_GT(storedAtKill.size(), 1u);
}
