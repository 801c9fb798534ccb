// The catalog's point-of-sale reads over 50,000 items: barcode lookup (p95 counter) and text search.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>

#include "core/components/database/daos/catalog_dao.h"
#include "support/dao_bench_fixture.h"

namespace {

dao_bench::Fixture& fixture() { return dao_bench::Fixture::shared(); }

void BM_FindItemByBarcode(benchmark::State& state) {
    auto& dao = fixture().db().catalogDao();
    QRandomGenerator random(7);
    std::vector<double> samples;
    QCoro::waitFor(dao.findItemByBarcode(QStringLiteral("warm-up")));  // the first read of a file makes its indexes
    for (auto _ : state) {
        const QString barcode = QStringLiteral("628%1").arg(random.bounded(1, dao_bench::itemCount()), 10, 10, QLatin1Char('0'));
        const auto start = std::chrono::steady_clock::now();
        auto item = QCoro::waitFor(dao.findItemByBarcode(barcode));
        samples.push_back(dao_bench::elapsedMs(start));
        if (!item) state.SkipWithError("barcode not found");
    }
    state.counters["p95_ms"] = dao_bench::p95Ms(samples);
}
BENCHMARK(BM_FindItemByBarcode)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Subscribes to the search and waits for its first result (the point of sale's search as typed).
void search(benchmark::State& state, const QString& query) {
    auto& dao = fixture().db().catalogDao();
    std::size_t hits = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        bool done = false;
        const auto start = std::chrono::steady_clock::now();
        auto watch = dao.searchItems(query, nullptr, [&](const std::vector<db::Item>& items) {
            hits = items.size();
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        samples.push_back(dao_bench::elapsedMs(start));
        state.PauseTiming();
        watch.cancel();
        QCoreApplication::processEvents();  // the hub drops the query, so the next run is a fresh one
        state.ResumeTiming();
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["p95_ms"] = dao_bench::p95Ms(samples);
}

void BM_SearchPrefix(benchmark::State& state) { search(state, QStringLiteral("green")); }
void BM_SearchMiddleOfName(benchmark::State& state) { search(state, QStringLiteral("juice 4")); }
// Few hits: the whole table is read.
void BM_SearchRare(benchmark::State& state) { search(state, QStringLiteral("espresso 4996")); }
BENCHMARK(BM_SearchPrefix)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchMiddleOfName)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchRare)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
