// Watched queries under write bursts: 50 distinct watched queries over the written table. A burst of
// writes should cost about one run per query, and a read after a burst of sales should not wait
// behind runs that later announcements made stale.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <chrono>
#include <memory>
#include <vector>

#include "core/helpers/clock.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "support/dao_bench_fixture.h"

using namespace db;

namespace {

constexpr int kWatchers = 50;

// A fresh database with 50 watched counts over one table, each with its own bound value.
class WatchedDatabase {
public:
    WatchedDatabase(const QString& table, const QString& column)
        : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
        const QString sql = QStringLiteral("SELECT count(*) AS n FROM %1 WHERE %2 = ?").arg(table, column);
        for (int i = 0; i < kWatchers; ++i) {
            const DbValues params{qint64{i}};
            subscriptions_.push_back(database_.watch<qint64>(
                {sql, params, {table}}, [sql, params](DbConnection& c) { return *c.query(sql, params).front().integer("n"); },
                nullptr, [this](const qint64&) { ++deliveries_; }));
        }
        waitFor([this] { return deliveries_ >= kWatchers; });
    }

    AppDatabase& db() { return database_; }
    quint64 runs() const { return database_.executedWatchRuns(); }

    template <class F>
    static void waitFor(F done) {
        while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
    std::vector<WatchSubscription> subscriptions_;
    int deliveries_ = 0;
};

template <class T>
void awaitAll(std::vector<QCoro::Task<T>>& tasks) {
    for (auto& task : tasks) QCoro::waitFor(std::move(task));
    tasks.clear();
}

// 5,000 outbox inserts sent at once under 50 watchers (a tenth with VANTO_BENCH_SMALL=1); "runs" is the
// number of watched-query runs the burst executed.
void BM_WriteBurstUnderFiftyWatchers(benchmark::State& state) {
    const int writes = 5'000 / dao_bench::scale();
    double runs = 0;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WatchedDatabase watched(QStringLiteral("outbox_ops"), QStringLiteral("priority"));
        const quint64 before = watched.runs();
        std::vector<QCoro::Task<qint64>> tasks;
        state.ResumeTiming();
        for (int i = 0; i < writes; ++i) {
            auto op = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-i), QStringLiteral("create"),
                                                 QStringLiteral("{}"), QStringLiteral("k%1-%2").arg(round).arg(i));
            op.priority = i % kWatchers;
            tasks.push_back(watched.db().insert(op));
        }
        awaitAll(tasks);
        state.PauseTiming();
        QCoro::waitFor(watched.db().customSelect(QStringLiteral("SELECT 1")));
        for (int spin = 0; spin < 20; ++spin) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        runs += static_cast<double>(watched.runs() - before);
        ++round;
        state.ResumeTiming();
    }
    state.counters["runs"] = benchmark::Counter(runs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_WriteBurstUnderFiftyWatchers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 2,000 sales (order, tender, line, outbox entry) sent at once under 50 watchers of "orders", then one
// read: "read_ms" is how long that read waited once the sales were done.
void BM_ReadAfterABurstOfSales(benchmark::State& state) {
    const int sales = 2'000 / dao_bench::scale();
    double readMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WatchedDatabase watched(QStringLiteral("orders"), QStringLiteral("pos_session_id"));
        std::vector<QCoro::Task<>> tasks;
        state.ResumeTiming();
        for (int i = 1; i <= sales; ++i) {
            tasks.push_back(watched.db().transaction([i](DbConnection& c) {
                const QString reference = QStringLiteral("R-%1").arg(i);
                auto order = OrdersCompanion::insert(reference, QStringLiteral("completed"));
                order.id = -i;
                order.posSessionId = i % kWatchers;
                c.insert(order);
                c.insert(OrderTendersCompanion::insert(-i, QStringLiteral("Cash"), 10.0, QStringLiteral("idle")));
                auto line = OrderItemsCompanion::insert(1);
                line.orderId = -i;
                c.insert(line);
                auto outbox = OutboxOpsCompanion::insert(QStringLiteral("order"), QString::number(-i),
                                                         QStringLiteral("create"), QStringLiteral("{}"), reference);
                outbox.priority = 20;
                c.insert(outbox);
            }));
        }
        awaitAll(tasks);
        const auto since = std::chrono::steady_clock::now();
        QCoro::waitFor(watched.db().customSelect(QStringLiteral("SELECT count(*) AS n FROM orders")));
        readMs += dao_bench::elapsedMs(since);
    }
    state.counters["read_ms"] = benchmark::Counter(readMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ReadAfterABurstOfSales)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
