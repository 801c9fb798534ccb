/*
 * Kills a selling process at random database writes and checks that a restart over the same file
 * brings each sale to the server once. The test binary plays both roles: the suite starts itself
 * again as a child, which sells and drains against the parent's scripted server using its own
 * database directory. Settings go to the child through environment variables, and its progress
 * comes back on standard output. After the child ends, the parent opens that directory, drains the
 * outbox and compares the sales reported as committed, the local rows and the server's count.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <csignal>
#include <iostream>
#include <set>
#include <sqlite3.h>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/push_engine.h"
#include "core/sync/engine/sync_engine.h"
#include "support/await.h"
#include "support/sanitizer.h"
#include "support/sync_tenant.h"

using test_support::await;

namespace {

constexpr char kDirVariable[] = "VANTO_SYNC_CRASH_DIR";
constexpr char kPortVariable[] = "VANTO_SYNC_CRASH_PORT";
constexpr char kRunVariable[] = "VANTO_SYNC_CRASH_RUN";
constexpr char kKillVariable[] = "VANTO_SYNC_CRASH_KILL_AT";
constexpr int kRuns = 200;
// kRuns has to be a multiple of this, since the batch count is an integer division: 200 / 8 gives
// 25 full batches, but 30 / 8 would give 3 and drop six runs.
constexpr int kParallel = 8;

// Counts row writes on the connection and kills the process at the chosen one (0: never).
std::atomic<long> writes{0};
// Set before the hook is installed and not changed afterwards. The counter is raised before it is
// compared, so 0 never matches.
long killAt = 0;

// SQLite calls this while the statement is still running, so the transaction around the write is
// not yet committed when the process dies. SIGKILL cannot be caught: no destructor, rollback or
// buffer flush runs.
void onWrite(void*, int, const char*, const char*, sqlite3_int64) {
    if (++writes == killAt) std::raise(SIGKILL);
}

// The caller owns the database and must keep it alive longer than this object; the empty deleter
// only lends it out as a shared pointer. The engine is declared last because it is built from the
// members above it, and so it is also destroyed first.
struct Parts {
    explicit Parts(AppDatabase& database, std::shared_ptr<RestClient> client, Clock& clock)
        : db(&database, [](AppDatabase*) {}),
          syncDao(std::make_shared<SyncDao>(database, clock)),
          catalogDao(std::make_shared<CatalogDao>(database, clock)),
          ordersDao(std::make_shared<OrdersDao>(database)),
          sessionDao(std::make_shared<SessionDao>(database)),
          engine(catalogDao, db, ordersDao, std::make_shared<SyncRemoteDataSource>(std::move(client)), sessionDao, syncDao,
                 nullptr, clock) {}
    std::shared_ptr<AppDatabase> db;
    std::shared_ptr<SyncDao> syncDao;
    std::shared_ptr<CatalogDao> catalogDao;
    std::shared_ptr<OrdersDao> ordersDao;
    std::shared_ptr<SessionDao> sessionDao;
    SyncEngine engine;
};

AppDatabase::Options optionsFor(const QString& directory, SecureStorage* storage) {
    return AppDatabase::Options{[directory] { return directory; }, storage, {}, {}};
}

// Hands the order, its lines, its tender and its outbox entry to one DAO call. The uuid is also
// the entry's key, so a resend after a restart carries the same one.
void sell(AppDatabase& database, OrdersDao& orders, const QString& uuid, std::optional<qint64> customer, qint64 id) {
    auto order = db::OrdersCompanion::insert(uuid, QStringLiteral("completed"));
    order.id = id;
    order.referenceNumber = uuid;
    order.totalPrice = 23.0;
    order.customerId = customer;
    std::vector<db::OrderItemsCompanion> lines;
    for (int i = 0; i < 3; ++i) {
        auto line = db::OrderItemsCompanion::insert(1);
        line.itemId = i + 1;
        line.price = 7.0 + i;
        lines.push_back(line);
    }
    std::vector<db::OrderTendersCompanion> tenders{db::OrderTendersCompanion::insert(0, "Cash", 23.0, "idle")};
    auto outbox = db::OutboxOpsCompanion::insert("order", QString::number(id), "create", "{}", uuid);
    outbox.priority = 20;
    // The dependency names the customer by type and local id as text, which has to match the
    // customer's own outbox entry, here "customer" and "-1".
    if (customer) {
        outbox.dependsOnType = QStringLiteral("customer");
        outbox.dependsOnLocalId = QString::number(*customer);
    }
    await(orders.createOrderWithStockUpdate(order, lines, tenders, outbox));
    (void)database;
}

}  // namespace

// Runs only as a child of the crash suite: sells three sales (one for a new local customer), drains the
// outbox and is killed at the chosen row write.
TEST(SyncCrashChild, SellsAndDrainsUntilKilled) {
    const QString directory = qEnvironmentVariable(kDirVariable);
    if (directory.isEmpty()) GTEST_SKIP() << "runs only as a child of the crash suite";
    const int port = qEnvironmentVariableIntValue(kPortVariable);
    const QString run = qEnvironmentVariable(kRunVariable);
    killAt = qEnvironmentVariable(kKillVariable).toLong();
    InMemorySecureStorage storage;
    AppDatabase database(optionsFor(directory, &storage), Clock::system());
    // Row writes count from here on. The hook belongs to this one connection, so it has to be set
    // before the first sale.
    await(database.run([](db::DbConnection& c) { sqlite3_update_hook(c.database().getHandle(), &onWrite, nullptr); }));
    SyncTenantClient tenant(port);
    Parts parts(database, tenant.client, Clock::system());

    // The customer, its outbox entry and its id mapping share one transaction, so a kill leaves
    // all three or none.
    auto customer = [run](db::DbConnection& c) {
        auto values = db::CustomersCompanion::insert(QStringLiteral("cu-") + run, QStringLiteral("local-pos--1-") + run,
                                                     QStringLiteral("Sara"), QStringLiteral("0501"));
        values.id = qint64{-1};
        c.insert(values);
        c.insert(db::OutboxOpsCompanion::insert("customer", "-1", "create", "{}", QStringLiteral("ck-") + run));
        SyncDao::insertIdMapping(c, QStringLiteral("customer"), QStringLiteral("-1"));
    };
    await(database.transaction(std::move(customer)));
    for (int n = 1; n <= 3; ++n) {
        const QString uuid = QStringLiteral("R-%1-%2").arg(run).arg(n);
        sell(database, *parts.ordersDao, uuid, n == 2 ? std::optional<qint64>(-1) : std::nullopt, -n);
        // std::endl flushes, which matters because a kill discards buffered output. The line
        // follows the awaited sale, so a printed uuid was stored; a kill between the two leaves a
        // stored sale unprinted, which the parent still finds among the local rows.
        std::cout << "committed " << uuid.toStdString() << std::endl;
    }
    await(parts.engine.triggerPush());
    std::cout << "writes " << writes.load() << std::endl;
}

// Sells and drains in a child killed at seeded random row writes, restarts over the same file and drains:
// every sale ends on the server exactly once.
TEST(SyncCrashSuite, NoSaleIsLostOrDuplicatedWhateverWriteTheProcessDiesAt) {
    SKIP_UNDER_ADDRESS_SANITIZER("its children, started by the dozen, outlast the suite's waits for them");
    ScriptedSyncTenant tenant;
    tenant.setFullOrderAnswers(true);
    // The fixed seed repeats the same kill points as long as the calibrated total stays the same.
    QRandomGenerator random(20261226);

    // A kill value of 0 lets the child run to its end. The filter limits the child to its one
    // test; without it the child would start the whole suite again.
    auto spawn = [&](const QString& directory, const QString& run, long kill) {
        auto child = std::make_unique<QProcess>();
        auto environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kDirVariable, directory);
        environment.insert(kPortVariable, QString::number(tenant.server().port()));
        environment.insert(kRunVariable, run);
        environment.insert(kKillVariable, QString::number(kill));
        child->setProcessEnvironment(environment);
        child->start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=SyncCrashChild.SellsAndDrainsUntilKilled")});
        return child;
    };

    // Calibration: how many row writes a whole run makes.
    long total = 0;
    {
        QTemporaryDir dir;
        auto child = spawn(dir.path(), QStringLiteral("cal"), 0);
        ASSERT_TRUE(child->waitForFinished(20000));
        const QString out = QString::fromUtf8(child->readAllStandardOutput());
        const int at = out.indexOf(QStringLiteral("writes "));
        // The "writes" line is printed last, so finding it shows that the child got through its
        // drain.
        ASSERT_GE(at, 0) << out.toStdString();
        total = out.mid(at + 7).section(QLatin1Char('\n'), 0, 0).toLong();
        ASSERT_GT(total, 20);
    }

    int lost = 0, duplicated = 0, killed = 0;
    // A day ahead of the system clock the children use, so retry times they stored are already
    // past when the parent drains.
    ManualClock clock(QDateTime::currentDateTimeUtc().addDays(1));
    for (int batch = 0; batch < kRuns / kParallel; ++batch) {
        std::vector<std::unique_ptr<QTemporaryDir>> dirs;
        std::vector<std::unique_ptr<QProcess>> children;
        std::vector<QString> runs;
        for (int i = 0; i < kParallel; ++i) {
            dirs.push_back(std::make_unique<QTemporaryDir>());
            runs.push_back(QString::number(batch * kParallel + i));
            // bounded(total) gives 0 to total - 1, so adding 1 covers each write from the first to
            // the last and avoids 0, which would mean no kill.
            children.push_back(spawn(dirs.back()->path(), runs.back(), 1 + random.bounded(static_cast<int>(total))));
        }
        for (int i = 0; i < kParallel; ++i) {
            // waitForFinished returns false for a process that has already ended, so asking only a
            // running one avoids a false failure.
            if (children[i]->state() != QProcess::NotRunning) {
                ASSERT_TRUE(children[i]->waitForFinished(20000));
            }
            if (children[i]->exitStatus() == QProcess::CrashExit) ++killed;
            std::set<QString> committed;
            for (const QString& line : QString::fromUtf8(children[i]->readAllStandardOutput()).split(QLatin1Char('\n')))
                if (line.startsWith(QStringLiteral("committed "))) committed.insert(line.mid(10).trimmed());

            // The restart: a new database object, data-access objects and engine over the same file.
            InMemorySecureStorage storage;
            AppDatabase database(optionsFor(dirs[i]->path(), &storage), Clock::system());
            {
                Parts parts(database, tenant.client(), clock);
                // Each round moves the clock by the longest back-off, 300 s, so an entry that
                // failed in one round is due in the next.
                for (int round = 0; round < 20; ++round) {
                    await(parts.engine.triggerPush());
                    if (await(database.select<db::OutboxOp>()).empty()) break;
                    clock.advance(std::chrono::seconds(300));
                }
                EXPECT_TRUE(await(database.select<db::OutboxOp>()).empty()) << "run " << runs[i].toStdString();
            }
            std::set<QString> local;
            for (const auto& order : await(database.select<db::Order>())) {
                local.insert(order.uuid);
                // Local ids are negative until the server's answer replaces them, so a positive id
                // shows that the sale was reconciled.
                EXPECT_GT(order.id, 0);
            }
            for (const QString& uuid : committed)
                if (!local.count(uuid)) ++lost;
            const auto stored = tenant.storedOrders();
            // The closing dash keeps runs apart: "R-1-" does not match "R-12-1".
            const QString prefix = QStringLiteral("R-") + runs[i] + QLatin1Char('-');
            // The local rows are checked rather than the printed list, so a sale stored just
            // before the kill counts too. Two copies on the server add one duplicate, three add
            // two.
            for (const QString& uuid : local) {
                const int times = tenant.storedCount(uuid);
                if (times == 0) ++lost;
                if (times > 1) duplicated += times - 1;
            }
            for (const auto& [uuid, times] : stored)
                if (uuid.startsWith(prefix) && !local.count(uuid)) ++lost;  // on the server, gone here
        }
    }
    std::cout << lost << " lost, " << duplicated << " duplicated over " << kRuns << " runs (" << killed << " killed)"
              << std::endl;
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(duplicated, 0);
    // Guards against a hollow pass: unless more than 100 of the 200 children really died, the
    // zeros above would say little about crashes.
    EXPECT_GT(killed, kRuns / 2);
}
