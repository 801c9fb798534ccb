// The X report's aggregates of a session with 2,000 orders and 10,000 lines among 36,000 orders, and the
// order history's watched list re-running after a write.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/components/database/daos/orders_dao.h"
#include "support/dao_bench_fixture.h"

namespace {

// Times the orders DAO against one fixture database that all the benchmarks here share, so rows
// written by one remain for those that run after it. Each DAO call yields a task that
// QCoro::waitFor runs to its end before the next one starts. The X report is timed as a whole and
// one aggregate at a time, the order list through its watcher and as the bare query. Real time is
// used because work done on the database thread would be missing from the benchmark thread's CPU
// time.
dao_bench::Fixture& fixture() { return dao_bench::Fixture::shared(); }

void BM_XReportAggregates(benchmark::State& state) {
    auto& dao = fixture().db().ordersDao();
    const qint64 session = fixture().busySession();
    std::size_t lines = 0;
    QCoro::waitFor(dao.getSessionTaxSummary(session));  // the first read of a file makes its indexes
    for (auto _ : state) {
        lines = QCoro::waitFor(dao.getSessionItemsWithCategories(session)).size();
        benchmark::DoNotOptimize(QCoro::waitFor(dao.getSessionTaxSummary(session)));
        benchmark::DoNotOptimize(QCoro::waitFor(dao.getDetailedTenderBreakdown(session)));
        benchmark::DoNotOptimize(QCoro::waitFor(dao.getSessionDiscountSummary(session)));
        benchmark::DoNotOptimize(QCoro::waitFor(dao.getTenderTotalsByMethod(session)));
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_XReportAggregates)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the write of a server copy to the watched list's new delivery.
void BM_WatchedOrderListRerun(benchmark::State& state) {
    auto& dao = fixture().db().ordersDao();
    int deliveries = 0;
    std::size_t size = 0;
    // The callback writes to deliveries and size by reference, so the subscription is declared
    // after them and is destroyed first.
    auto watch = dao.watchAllOrders(nullptr, [&](const std::vector<OrderWithCustomer>& orders) {
        ++deliveries;
        size = orders.size();
    });
    while (deliveries == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    // The library may call this function again with more iterations. The ids then start over and
    // repeat those of the earlier call, which an upsert accepts and a plain insert would not.
    qint64 id = 1'000'000;
    for (auto _ : state) {
        // Taken before the write, because the delivery can already arrive while waitFor runs the
        // event loop. A count taken afterwards could include it, and the loop below would wait for
        // a delivery that never comes.
        const int before = deliveries;
        auto copy = db::OrdersCompanion::insert(QStringLiteral("srv-%1").arg(id), QStringLiteral("completed"));
        copy.id = id++;
        QCoro::waitFor(dao.upsertRemoteOrder(copy));
        while (deliveries == before) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    state.counters["orders"] = static_cast<double>(size);
}
BENCHMARK(BM_WatchedOrderListRerun)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// The list's query and row mapping alone, on the database thread.
void BM_AllOrdersQuery(benchmark::State& state) {
    auto& database = fixture().db();
    std::size_t size = 0;
    for (auto _ : state) {
        // The full list is built and dropped on the database thread; only its size comes back to
        // this one.
        auto work = [](db::DbConnection& c) { return OrdersDao::allOrders(c).size(); };
        size = QCoro::waitFor(database.run(std::move(work)));
    }
    state.counters["orders"] = static_cast<double>(size);
}
BENCHMARK(BM_AllOrdersQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Each aggregate of the X report alone.
void BM_XReportPart(benchmark::State& state) {
    auto& dao = fixture().db().ordersDao();
    const qint64 session = fixture().busySession();
    // Untimed, so that making the indexes does not count towards whichever part runs first.
    QCoro::waitFor(dao.getSessionTaxSummary(session));
    for (auto _ : state) {
        switch (state.range(0)) {
            case 0: benchmark::DoNotOptimize(QCoro::waitFor(dao.getSessionItemsWithCategories(session))); break;
            case 1: benchmark::DoNotOptimize(QCoro::waitFor(dao.getSessionTaxSummary(session))); break;
            case 2: benchmark::DoNotOptimize(QCoro::waitFor(dao.getDetailedTenderBreakdown(session))); break;
            case 3: benchmark::DoNotOptimize(QCoro::waitFor(dao.getSessionDiscountSummary(session))); break;
            default: benchmark::DoNotOptimize(QCoro::waitFor(dao.getTenderTotalsByMethod(session))); break;
        }
    }
}
// Registers five benchmarks, with range(0) from 0 to 4; the 4 lands in the switch's default. A
// further case is run only if this range grows with it.
BENCHMARK(BM_XReportPart)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
