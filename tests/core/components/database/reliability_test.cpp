#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <cstdio>

#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using namespace db;

namespace {

constexpr char kCrashDirVariable[] = "VANTO_DB_CRASH_DIR";

// One sale: the order, 50 lines, 2 tenders and its outbox entry.
void writeSale(DbConnection& c, qint64 id, const QString& reference) {
    auto order = OrdersCompanion::insert(reference, "completed");
    order.id = id;
    order.referenceNumber = reference;
    order.totalPrice = 115.0;
    c.insert(order);
    for (int line = 0; line < 50; ++line) {
        auto item = OrderItemsCompanion::insert(2);
        item.orderId = id;
        item.itemId = line + 1;
        item.price = 1.15;
        c.insert(item);
    }
    c.insert(OrderTendersCompanion::insert(id, "Cash", 100.0, "idle"));
    c.insert(OrderTendersCompanion::insert(id, "Card", 15.0, "approved"));
    auto outbox = OutboxOpsCompanion::insert("order", QString::number(id), "create", "{}", reference);
    outbox.priority = 20;
    c.insert(outbox);
}

qint64 countOf(AppDatabase& database, const char* table) {
    return *await(database.customSelect(QStringLiteral("SELECT count(*) AS n FROM ") + table)).front().integer("n");
}

}  // namespace

// Runs only as the child of the crash test: commits one sale, then writes a second one and waits inside
// its transaction, before the commit, to be killed.
TEST(DatabaseCrashChild, WritesASaleAndWaitsToBeKilled) {
    const QString directory = qEnvironmentVariable(kCrashDirVariable);
    if (directory.isEmpty()) GTEST_SKIP() << "runs only as the child of the crash test";
    InMemorySecureStorage storage;
    AppDatabase database(AppDatabase::Options{[directory] { return directory; }, &storage, {}, {}}, Clock::system());
    await(database.transaction([](DbConnection& c) { writeSale(c, -1, "R-1"); }));
    await(database.transaction([](DbConnection& c) {
        writeSale(c, -2, "R-2");
        std::fputs("written\n", stdout);
        std::fflush(stdout);
        std::getchar();  // the parent kills this process here; a parent gone closes the pipe
    }));
}

TEST(DatabaseReliability, KillBetweenTheWritesAndTheCommitLeavesNothingOfTheSale) {
    TempDatabase temp;
    temp.close();
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kCrashDirVariable, temp.directory());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=DatabaseCrashChild.WritesASaleAndWaitsToBeKilled")});
    ASSERT_TRUE(child.waitForStarted(5000));
    QByteArray output;
    QElapsedTimer waited;
    waited.start();
    while (!output.contains("written") && waited.elapsed() < 20000) {
        child.waitForReadyRead(200);
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("written")) << output.toStdString();
    child.kill();  // SIGKILL: no destructor, no rollback
    ASSERT_TRUE(child.waitForFinished(5000));

    auto& database = temp.reopen();
    EXPECT_EQ(countOf(database, "orders"), 1);
    EXPECT_EQ(countOf(database, "order_items"), 50);
    EXPECT_EQ(countOf(database, "order_tenders"), 2);
    EXPECT_EQ(countOf(database, "outbox_ops"), 1);
    EXPECT_EQ(*await(database.customSelect("SELECT count(*) AS n FROM orders WHERE id = -2")).front().integer("n"), 0);
    EXPECT_EQ(*await(database.customSelect("SELECT count(*) AS n FROM order_items WHERE order_id = -2")).front().integer("n"), 0);
}

// The one slow test: another connection holds the write lock longer than the busy timeout.
TEST(DatabaseReliability, LockHeldElsewhereFailsBusyAfterTheTimeoutWhileTheUiRuns) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.customSelect("SELECT 1"));
    auto other = temp.openRaw();
    other->exec("BEGIN IMMEDIATE; INSERT INTO id_map (entity_type, local_id) VALUES ('order', '-9');");

    int ticks = 0;
    QTimer ui;
    QObject::connect(&ui, &QTimer::timeout, [&] { ++ticks; });
    ui.start(50);
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        await(database.insert(IdMapCompanion::insert("order", "-1")));
        ADD_FAILURE() << "the insert did not fail";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.isBusy()) << e.message().toStdString();
    }
    const qint64 ms = elapsed.elapsed();
    other->exec("ROLLBACK;");
    EXPECT_GE(ms, 4500);
    EXPECT_LT(ms, 6000);
    EXPECT_GE(ticks, 60);  // the UI thread kept running while the database waited
    // After the lock is gone the same write goes through.
    EXPECT_GT(await(database.insert(IdMapCompanion::insert("order", "-1"))), 0);
}

// Units held open past their call share one commit that does not wait for the disk. The transaction
// is committed after the set number of units, after a unit marked last, when a unit fails (the units
// before it kept), and before any other call: that call never runs inside it and waits for the disk.
TEST(DatabaseReliability, HeldUnitsCommitTogetherAndBeforeAnyOtherCall) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.customSelect("SELECT 1"));
    auto other = temp.openRaw();
    auto committed = [&other] { return other->execAndGet("SELECT count(*) FROM id_map").getInt(); };
    auto unit = [&database](int n, int perCommit, bool last, bool fails = false) {
        auto work = [n, perCommit, last, fails](DbConnection& c) {
            c.heldTransaction(
                [n, fails](DbConnection& t) {
                    t.execute("INSERT INTO id_map (entity_type, local_id) VALUES ('order', ?1)", {QString::number(-n)});
                    if (fails) throw std::runtime_error("refused");
                },
                perCommit, last);
        };
        return database.runGathering(std::move(work), nullptr, true);
    };

    await(unit(1, 3, false));
    await(unit(2, 3, false));
    EXPECT_EQ(committed(), 0);  // held open
    await(unit(3, 3, false));
    EXPECT_EQ(committed(), 3);  // the third unit commits

    await(unit(4, 3, false));
    EXPECT_EQ(committed(), 3);
    const auto seen = await(database.run([](DbConnection& c) {
        return std::pair{c.inTransaction(), *c.query("PRAGMA synchronous").front().integer("synchronous")};
    }));
    EXPECT_FALSE(seen.first);
    EXPECT_EQ(seen.second, 2);  // FULL
    EXPECT_EQ(committed(), 4);  // committed before the other call ran

    await(unit(5, 3, false));
    EXPECT_THROW(await(unit(6, 3, false, true)), std::runtime_error);
    EXPECT_EQ(committed(), 5);  // the failed unit alone is undone
    await(unit(7, 10, true));
    EXPECT_EQ(committed(), 6);  // a last unit commits at once
}

// Each relaxed transaction (also the tenth on the same connection, also one that fails) commits
// without waiting for the disk and hands the connection back waiting for it.
TEST(DatabaseReliability, EveryRelaxedTransactionRunsRelaxedAndLeavesTheConnectionWaitingForTheDisk) {
    TempDatabase temp;
    auto& database = temp.db();
    const auto levels = await(database.run([](DbConnection& c) {
        auto level = [&c] { return *c.query("PRAGMA synchronous").front().integer("synchronous"); };
        std::vector<std::pair<qint64, qint64>> seen;  // inside, after
        for (int n = 1; n <= 10; ++n) {
            qint64 inside = -1;
            try {
                c.relaxedTransaction([&](DbConnection& t) {
                    t.execute("INSERT INTO id_map (entity_type, local_id) VALUES ('order', ?1)", {QString::number(-n)});
                    inside = level();
                    if (n % 3 == 0) throw std::runtime_error("refused");
                });
            } catch (const std::runtime_error&) {
            }
            seen.emplace_back(inside, level());
        }
        return seen;
    }));
    ASSERT_EQ(levels.size(), 10u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        EXPECT_EQ(levels[i].first, 1) << "relaxed transaction " << i + 1 << " ran at another level";  // NORMAL
        EXPECT_EQ(levels[i].second, 2) << "after relaxed transaction " << i + 1;                       // FULL
    }
    EXPECT_EQ(await(database.customSelect("SELECT count(*) AS n FROM id_map")).front().integer("n"), 7);
}
