#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "core/components/database/app_database.h"
#include "support/await.h"
#include "support/database_idle.h"
#include "core/components/database/db_test_support.h"
#include "support/temp_database.h"

using db_test::await;
using test_support::TempDatabase;
using test_support::waitUntil;
using namespace db;

namespace {

OutboxOpsCompanion entry(const QString& key) { return OutboxOpsCompanion::insert("order", "-1", "create", "{}", key); }

// Counts the runs of one watched query (shared by its listeners) and what each listener got.
struct CountingWatch {
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    WatchSpec selection{"SELECT count(*) FROM outbox_ops", {}, {"outbox_ops"}};

    WatchSubscription listen(AppDatabase& database, std::vector<qint64>& seen) {
        auto counter = runs;
        return database.watch<qint64>(
            selection,
            [counter](DbConnection& c) {
                ++*counter;
                return *c.query("SELECT count(*) AS n FROM outbox_ops").front().integer("n");
            },
            nullptr, [&seen](const qint64& n) { seen.push_back(n); });
    }
};

// Until every watched run the writes sent has delivered.
void settle(AppDatabase& database) { ASSERT_TRUE(test_support::settleDatabase(database)); }

}  // namespace

// Idle comes once the calls and the watched runs they caused have come back, their values
// delivered: a test waiting for it sees the watch's newest value.
TEST(WatchedQueries, TheDatabaseIsIdleOnceItsCallsAndTheRunsTheyCausedHaveComeBack) {
    TempDatabase temp;
    auto& database = temp.db();
    EXPECT_TRUE(database.isIdle());
    CountingWatch watch;
    std::vector<qint64> seen, seenWhenIdle;
    int idles = 0;
    QObject::connect(&database, &AppDatabase::idle, [&] {
        ++idles;
        seenWhenIdle = seen;
    });
    auto subscription = watch.listen(database, seen);
    EXPECT_FALSE(database.isIdle()) << "the first run is on its way";
    auto write = database.insert(entry("a"));
    ASSERT_TRUE(test_support::settleDatabase(database));
    EXPECT_TRUE(database.isIdle());
    EXPECT_GE(idles, 1);
    ASSERT_FALSE(seenWhenIdle.empty());
    EXPECT_EQ(seenWhenIdle.back(), 1) << "the run after the write delivered before idle";
}

TEST(WatchedQueries, ListenersShareOneRunAndACommitRerunsOnce) {
    TempDatabase temp;
    auto& database = temp.db();
    CountingWatch watch;
    std::vector<qint64> first, second;
    auto a = watch.listen(database, first);
    auto b = watch.listen(database, second);
    ASSERT_TRUE(waitUntil([&] { return first.size() == 1 && second.size() == 1; }));
    EXPECT_EQ(*watch.runs, 1);

    // Three writes to the table in one transaction: one announcement, one run, one delivery each.
    await(database.transaction([](DbConnection& c) {
        c.insert(entry("a"));
        c.insert(entry("b"));
        c.insert(entry("c"));
    }));
    ASSERT_TRUE(waitUntil([&] { return first.size() == 2 && second.size() == 2; }));
    settle(database);
    EXPECT_EQ(*watch.runs, 2);
    EXPECT_EQ(first, (std::vector<qint64>{0, 3}));
    EXPECT_EQ(second, (std::vector<qint64>{0, 3}));

    // A late listener gets the last result without a new run.
    std::vector<qint64> late;
    auto c = watch.listen(database, late);
    ASSERT_TRUE(waitUntil([&] { return late.size() == 1; }));
    EXPECT_EQ(late.front(), 3);
    EXPECT_EQ(*watch.runs, 2);
}

TEST(WatchedQueries, RollbackAnnouncesNothingAndLeavesNoRows) {
    TempDatabase temp;
    auto& database = temp.db();
    CountingWatch watch;
    std::vector<qint64> seen;
    auto subscription = watch.listen(database, seen);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    EXPECT_THROW(await(database.transaction([](DbConnection& c) {
                     c.insert(entry("a"));
                     c.insert(entry("a"));  // UNIQUE idempotency key
                 })),
                 DatabaseError);
    settle(database);
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(*watch.runs, 1);
    EXPECT_TRUE(await(database.select<OutboxOp>()).empty());
}

TEST(WatchedQueries, NestedUnitRollsBackAloneInsideACommittedTransaction) {
    TempDatabase temp;
    auto& database = temp.db();
    const int depthSeen = await(database.transaction([](DbConnection& c) {
        c.insert(entry("outer"));
        int depth = 0;
        try {
            c.transaction([&depth](DbConnection& inner) {
                depth = inner.transactionDepth();
                inner.insert(IdMapCompanion::insert("order", "-1"));
                throw std::runtime_error("inner fails");
            });
        } catch (const std::runtime_error&) {
        }
        return depth;
    }));
    EXPECT_EQ(depthSeen, 2);
    EXPECT_EQ(await(database.select<OutboxOp>()).size(), 1u);
    EXPECT_TRUE(await(database.select<IdMapData>()).empty());
}

TEST(WatchedQueries, ResultOfAnAbandonedRunIsNeverDelivered) {
    TempDatabase temp;
    auto& database = temp.db();
    await(database.customSelect("SELECT 1"));  // opened
    CountingWatch watch;
    std::vector<qint64> seen;
    // The write is queued first and the query's first run follows it, so every run reads the written
    // row. The write's announcement comes before that run starts (one run), while it runs (the run is
    // abandoned and a second one delivers) or after it has delivered (the announced change runs the
    // query again, which delivers the same count once more). What is never delivered is a count from
    // before the write.
    auto write = database.insert(entry("a"));
    auto subscription = watch.listen(database, seen);
    await(std::move(write));
    ASSERT_TRUE(waitUntil([&] { return !seen.empty(); }));
    settle(database);
    ASSERT_GE(seen.size(), 1u);
    ASSERT_LE(seen.size(), 2u);
    for (const qint64 count : seen) EXPECT_EQ(count, 1);
    EXPECT_GE(*watch.runs, int(seen.size()));
    EXPECT_LE(*watch.runs, 2);
}

TEST(WatchedQueries, WhatReRunsAndWhatDoesNot) {
    TempDatabase temp;
    auto& database = temp.db();
    CountingWatch watch;
    std::vector<qint64> seen;
    auto subscription = watch.listen(database, seen);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
    await(database.insert(entry("a")));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));

    await(database.customStatement("DELETE FROM outbox_ops"));                   // raw: no announcement
    EXPECT_EQ(await(database.update(OutboxOpsCompanion{}, std::nullopt)), 0);    // nothing sent
    await(database.insert(IdMapCompanion::insert("order", "-1")));               // another table
    settle(database);
    EXPECT_EQ(seen, (std::vector<qint64>{0, 1}));

    // An ignored insert still announces: the query runs and delivers its (unchanged) result.
    await(database.insert(entry("b")));
    await(database.insert(entry("b"), InsertMode::InsertOrIgnore));
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 4; }));
    EXPECT_EQ(seen.back(), 1);
}

TEST(WatchedQueries, TypedSelectWatchAndErrorsOnTheStream) {
    TempDatabase temp;
    auto& database = temp.db();
    std::vector<std::optional<PosSession>> sessions;
    const auto& table = PosSession::table();
    auto active = database.watchSingleOrNull<PosSession>(
        {table.col("status").eq(QString("open")), {}, 1, {}}, nullptr,
        [&](const std::optional<PosSession>& s) { sessions.push_back(s); });
    ASSERT_TRUE(waitUntil([&] { return sessions.size() == 1; }));
    EXPECT_FALSE(sessions[0].has_value());
    auto open = PosSessionsCompanion::insert(QDateTime::currentDateTime(), "open");
    open.id = 3;
    await(database.upsert(open));
    ASSERT_TRUE(waitUntil([&] { return sessions.size() == 2; }));
    EXPECT_EQ(sessions[1]->id, 3);

    QStringList errors;
    auto failing = database.watch<int>(
        {"broken", {}, {"orders"}}, [](DbConnection& c) { c.query("SELECT nope FROM orders"); return 0; }, nullptr,
        [](const int&) {}, [&](const DatabaseError& e) { errors << e.message(); });
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 1; }));
    await(database.insert(OrdersCompanion::insert("u", "completed")));
    ASSERT_TRUE(waitUntil([&] { return errors.size() == 2; }));  // still live after an error
}

TEST(WatchedQueries, LastCancelStopsTheQueryAtTheEndOfTheTurn) {
    TempDatabase temp;
    auto& database = temp.db();
    CountingWatch watch;
    std::vector<qint64> seen;
    {
        auto subscription = watch.listen(database, seen);
        ASSERT_TRUE(waitUntil([&] { return seen.size() == 1; }));
        EXPECT_EQ(database.liveWatchedQueries(), 1);
    }
    settle(database);
    EXPECT_EQ(database.liveWatchedQueries(), 0);

    // A paused listener is inactive: no run for it until it resumes.
    auto subscription = watch.listen(database, seen);
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 2; }));
    subscription.pause();
    await(database.insert(entry("a")));
    settle(database);
    EXPECT_EQ(seen.size(), 2u);
    const int runsBefore = *watch.runs;
    subscription.resume();
    ASSERT_TRUE(waitUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen.back(), 1);
    EXPECT_EQ(*watch.runs, runsBefore + 1);
}

TEST(WatchedQueries, ContextEndsTheListening) {
    TempDatabase temp;
    auto& database = temp.db();
    auto context = std::make_unique<QObject>();
    int deliveries = 0;
    auto subscription = database.watchSelect<OutboxOp>({}, context.get(),
                                                        [&](const std::vector<OutboxOp>&) { ++deliveries; });
    ASSERT_TRUE(waitUntil([&] { return deliveries == 1; }));
    context.reset();
    await(database.insert(entry("a")));
    settle(database);
    EXPECT_EQ(deliveries, 1);
}

namespace {

// Many watched queries over one table, each with its own bound value, counting the runs they execute.
struct ManyWatchers {
    static constexpr int kCount = 50;
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::vector<std::vector<qint64>> seen = std::vector<std::vector<qint64>>(kCount);
    std::vector<WatchSubscription> subscriptions;

    ManyWatchers(AppDatabase& database, const QString& table, const QString& column) {
        const QString sql = QStringLiteral("SELECT count(*) AS n FROM %1 WHERE %2 = ?").arg(table, column);
        for (int i = 0; i < kCount; ++i) {
            const DbValues params{qint64{i}};
            subscriptions.push_back(database.watch<qint64>(
                {sql, params, {table}},
                [counter = runs, sql, params](DbConnection& c) {
                    ++*counter;
                    return *c.query(sql, params).front().integer("n");
                },
                nullptr, [this, i](const qint64& n) { seen[static_cast<std::size_t>(i)].push_back(n); }));
        }
    }
    bool allSeen(const std::function<bool(int, qint64)>& fresh) const {
        for (int i = 0; i < kCount; ++i) {
            const auto& values = seen[static_cast<std::size_t>(i)];
            if (values.empty() || !fresh(i, values.back())) return false;
        }
        return true;
    }
};

}  // namespace

TEST(WatchedQueries, ABurstOfWritesRunsEachWatchedQueryOnlyAFewTimes) {
    TempDatabase temp;
    auto& database = temp.db();
    ManyWatchers watchers(database, "outbox_ops", "priority");
    ASSERT_TRUE(waitUntil([&] { return watchers.allSeen([](int, qint64 n) { return n == 0; }); }));
    const int runsBefore = *watchers.runs;
    EXPECT_EQ(runsBefore, ManyWatchers::kCount);

    constexpr int kWrites = 5'000;
    std::vector<QCoro::Task<qint64>> writes;
    for (int i = 0; i < kWrites; ++i) {
        auto op = entry(QStringLiteral("k%1").arg(i));
        op.priority = i % ManyWatchers::kCount;
        writes.push_back(database.insert(op));
    }
    for (auto& write : writes) await(std::move(write));
    constexpr qint64 kPerQuery = kWrites / ManyWatchers::kCount;
    ASSERT_TRUE(waitUntil([&] { return watchers.allSeen([](int, qint64 n) { return n == kPerQuery; }); }));
    settle(database);
    // One run per query and announcement would be 250,000; coalesced, each query runs a few times
    // (about once when the event loop keeps up with the writes).
    EXPECT_LE(*watchers.runs - runsBefore, 10 * ManyWatchers::kCount);
}

TEST(WatchedQueries, AReadAfterABurstOfSalesWaitsBehindNoStaleRuns) {
    TempDatabase temp;
    auto& database = temp.db();
    ManyWatchers watchers(database, "orders", "pos_session_id");
    ASSERT_TRUE(waitUntil([&] { return watchers.allSeen([](int, qint64) { return true; }); }));

    constexpr int kSales = 2'000;
    auto runsAtLastSale = std::make_shared<int>(0);
    std::vector<QCoro::Task<>> sales;
    for (int i = 1; i <= kSales; ++i) {
        sales.push_back(database.transaction([i, runs = watchers.runs, runsAtLastSale](DbConnection& c) {
            auto order = OrdersCompanion::insert(QStringLiteral("R-%1").arg(i), "completed");
            order.id = -i;
            order.posSessionId = i % ManyWatchers::kCount;
            c.insert(order);
            c.insert(OrderTendersCompanion::insert(-i, "Cash", 10.0, "idle"));
            auto line = OrderItemsCompanion::insert(1);
            line.orderId = -i;
            c.insert(line);
            auto outbox = OutboxOpsCompanion::insert("order", QString::number(-i), "create", "{}", QStringLiteral("R-%1").arg(i));
            outbox.priority = 20;
            c.insert(outbox);
            if (i == kSales) *runsAtLastSale = *runs;
        }));
    }
    for (auto& sale : sales) await(std::move(sale));
    const int runsAtRead = await(database.run([runs = watchers.runs](DbConnection&) { return int(*runs); }));
    // Between the last sale and the read run only the one waiting run of each query and the reruns of
    // those a late announcement made stale (about one per query); one run per query and sale would
    // leave about 100,000 ahead of the read.
    EXPECT_LE(runsAtRead - *runsAtLastSale, 6 * ManyWatchers::kCount);
    ASSERT_TRUE(waitUntil([&] {
        return watchers.allSeen([](int, qint64 n) { return n == kSales / ManyWatchers::kCount; });
    }));
}

// A result let go (replaced by a newer one, or its query stopped) is freed off the UI thread: a whole
// catalog's rows took the UI thread tens of milliseconds to free.
TEST(WatchedQueries, AResultLetGoIsFreedOffTheUiThread) {
    struct Freed {
        std::atomic<int> count{0};
        std::atomic<bool> onUiThread{false};
    };
    struct Rows {
        std::shared_ptr<Freed> freed;
        ~Rows() {
            if (QThread::currentThread() == QCoreApplication::instance()->thread()) freed->onUiThread = true;
            ++freed->count;
            test_support::wakeTheWait();  // let go on the database thread, which tells the test nothing
        }
    };
    TempDatabase temp;
    auto& database = temp.db();
    auto freed = std::make_shared<Freed>();
    int deliveries = 0;
    auto subscription = database.watch<std::shared_ptr<Rows>>(
        WatchSpec{"SELECT count(*) FROM outbox_ops", {}, {"outbox_ops"}},
        [freed](DbConnection&) {
            auto rows = std::make_shared<Rows>();
            rows->freed = freed;
            return rows;
        },
        nullptr,
        [&deliveries](const std::shared_ptr<Rows>&) { ++deliveries; });
    ASSERT_TRUE(waitUntil([&] { return deliveries == 1; }));
    await(database.insert(entry("a")));  // the first result is let go, a second one delivered
    ASSERT_TRUE(waitUntil([&] { return deliveries == 2 && freed->count == 1; }));
    subscription.cancel();  // the query stops at the end of the turn and lets its result go
    ASSERT_TRUE(waitUntil([&] { return freed->count == 2; }));
    EXPECT_FALSE(freed->onUiThread);
}
