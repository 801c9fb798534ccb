// The catalog's point-of-sale reads over 50,000 items: barcode lookup (p95 counter) and text search;
// then searches of one, two and three characters by catalog size, and the search indexes' refill.
//
// Before -> after, back to back at a load of 15 to 16:
//   1. BM_SearchPrefix timed the index fill of the file's first search in its first run (the figure
//      fell with the number of runs) -> a search before the timed runs.
//   2. Two letters inside a word of the last item ("jx"), at 10k, 100k, 300k items: 3.66 ms, nothing
//      found, nothing found -> 0.070, 0.073, 0.071 ms, found. The short term was answered by a word index
//      (words starting with it) and then a LIKE over the first 10,000 rows of the index only -> an index
//      of every character and pair of characters of the searched text (a tokenizer of our own), read
//      in id order like the trigram index, so the first 50 hits are the scan's and nothing is skipped.
//      Same for one letter ("x": 3.48 ms, nothing, nothing -> 0.068, 0.081, 0.075 ms); two common
//      letters ("ea", 50 hits): 2.74, 2.75, 2.91 -> 0.175, 0.189, 0.162 ms.
//   3. The refill of both indexes from the stored items, which the new index costs like the word index
//      it replaces: 223, 2148, 7686 -> 214, 2285, 7959 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <memory>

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
    auto once = [&] {
        bool done = false;
        auto watch = dao.searchItems(query, nullptr, [&](const std::vector<db::Item>& items) {
            hits = items.size();
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        return watch;
    };
    // The first search of a file makes its search index: not a keystroke.
    once().cancel();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        auto watch = once();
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

// A catalog of the size argument (a tenth with VANTO_BENCH_SMALL=1): English and Arabic names, sku and
// barcode, the last item named "Last ajxb" (its "jx" and "x", inside a word, are found nowhere else),
// the search index made.
class SizedCatalog {
public:
    explicit SizedCatalog(qint64 items)
        : items_(items), database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
        QCoro::waitFor(database_.transaction([items](db::DbConnection& c) {
            c.execute(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1) "
                          "INSERT INTO items (id, name, sku, barcode, price, tax_percent, is_active, quantity) "
                          "SELECT i, CASE WHEN i = ?1 THEN '{\"en\":\"Last ajxb\"}' ELSE '{\"en\":\"' || CASE i % 5 "
                          "WHEN 0 THEN 'Green tea' WHEN 1 THEN 'Espresso' WHEN 2 THEN 'Croissant' WHEN 3 THEN 'Orange juice' "
                          "ELSE 'Water' END || ' ' || i || '\",\"ar\":\"منتج ' || i || '\"}' END, 'SKU-' || i, "
                          "printf('628%010d', i), 10.0 + i % 7, 15.0, 1, 100 FROM n"),
                      {items});
        }));
        search(QStringLiteral("warm"));
    }
    // The one catalog of this size, made on first use (the one before it is closed).
    static SizedCatalog& of(qint64 items) {
        static std::unique_ptr<SizedCatalog> catalog;
        if (!catalog || catalog->items_ != items) {
            catalog.reset();
            catalog = std::make_unique<SizedCatalog>(items);
            qAddPostRoutine([] { catalog.reset(); });
        }
        return *catalog;
    }
    // Subscribes to the search, waits for its first list and returns its ids.
    std::vector<qint64> search(const QString& query) {
        std::vector<qint64> ids;
        bool done = false;
        auto watch = database_.catalogDao().searchItems(query, nullptr, [&](const std::vector<db::Item>& items) {
            for (const auto& item : items) ids.push_back(item.id);
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        watch.cancel();
        QCoreApplication::processEvents();
        return ids;
    }

    AppDatabase& database() { return database_; }

private:
    qint64 items_;
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
};

// A keystroke over the catalog: the first 50 hits (or all there are), in id order.
void searchBySize(benchmark::State& state, const QString& query, std::size_t expected) {
    const qint64 items = state.range(0) / dao_bench::scale();
    auto& catalog = SizedCatalog::of(items);
    std::vector<double> samples;
    std::vector<qint64> ids;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        ids = catalog.search(query);
        samples.push_back(dao_bench::elapsedMs(start));
    }
    if (ids.size() != expected) state.SkipWithError("wrong number of hits");
    if (!std::is_sorted(ids.begin(), ids.end())) state.SkipWithError("hits not in id order");
    if (expected == 1 && (ids.empty() || ids.front() != items)) state.SkipWithError("the last item not found");
    state.counters["hits"] = static_cast<double>(ids.size());
    state.counters["p95_ms"] = dao_bench::p95Ms(samples);
    state.SetLabel(items >= 300'000 ? "target: < 20 ms" : "target: < 10 ms");
}

void BM_SearchTwoLettersInLastItem(benchmark::State& state) { searchBySize(state, QStringLiteral("jx"), 1); }
void BM_SearchTwoLettersCommon(benchmark::State& state) { searchBySize(state, QStringLiteral("ea"), 50); }
void BM_SearchOneLetterInLastItem(benchmark::State& state) { searchBySize(state, QStringLiteral("x"), 1); }
void BM_SearchOneLetterCommon(benchmark::State& state) { searchBySize(state, QStringLiteral("w"), 50); }
void BM_SearchArabicLetterCommon(benchmark::State& state) { searchBySize(state, QStringLiteral("م"), 50); }
void BM_SearchThreeLettersInLastItem(benchmark::State& state) { searchBySize(state, QStringLiteral("jxb"), 1); }
// Both search indexes filled again from the stored items (what a first download's end does when its
// build beside it failed, and what a file of an older build gets once).
void BM_SearchIndexRefill(benchmark::State& state) {
    auto& catalog = SizedCatalog::of(state.range(0) / dao_bench::scale());
    for (auto _ : state) {
        QCoro::waitFor(catalog.database().run([](db::DbConnection& c) { CatalogDao::SearchIndex::rebuild(c); }));
    }
}

// By size, then by term, so each catalog is made once.
const bool kSizedSearches = [] {
    const std::pair<const char*, void (*)(benchmark::State&)> searches[] = {
        {"BM_SearchTwoLettersInLastItem", BM_SearchTwoLettersInLastItem},
        {"BM_SearchTwoLettersCommon", BM_SearchTwoLettersCommon},
        {"BM_SearchOneLetterInLastItem", BM_SearchOneLetterInLastItem},
        {"BM_SearchOneLetterCommon", BM_SearchOneLetterCommon},
        {"BM_SearchArabicLetterCommon", BM_SearchArabicLetterCommon},
        {"BM_SearchThreeLettersInLastItem", BM_SearchThreeLettersInLastItem},
        {"BM_SearchIndexRefill", BM_SearchIndexRefill},
    };
    for (const int size : {10'000, 100'000, 300'000}) {
        for (const auto& [name, run] : searches)
            benchmark::RegisterBenchmark(name, run)->Arg(size)->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    return true;
}();

}  // namespace
