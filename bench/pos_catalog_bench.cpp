// The point of sale over 100,000 items: the all-items list, search keystrokes (first 50 hits),
// stock changes reaching the catalog's model, and the cart figures and keypad of a 200-line tab.
// Targets are printed beside the figures.
//
// Where the time went (perf and callgrind; the machine is shared, so figures are of busy runs), before ->
// after, for the rare two-letter term (115 ms -> 25 ms in the same busy hour):
//   1. A LIKE scan of all 100,000 rows of the trigram index, which cannot serve two letters -> a word
//      index (prefixes of one and two letters of every word of names, sku and barcode) answers words
//      that start with the term;
//   2. the term inside a word: read through the full-text table's cursor -> a scan bounded to the first
//      10,000 rows of the index's own text table, which reads about twice as fast;
//   3. the join to the items for every scanned row -> only for rows that match.
// The all-items list is the query and the mapping of 100,000 rows (about 14,000 instructions a row);
// it is unchanged here.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "core/helpers/clock.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/order_pane.h"
#include "support/dao_bench_fixture.h"
#include "support/keypad_taps.h"

namespace {

int itemCount() { return 100'000 / dao_bench::scale(); }

class Catalog {
public:
    Catalog() : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
        const qint64 items = itemCount();
        QCoro::waitFor(database_.transaction([items](db::DbConnection& c) {
            c.execute(QStringLiteral(
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                          "INSERT INTO items (id, name, sku, barcode, price, tax_percent, is_active, quantity) "
                          "SELECT i, '{\"en\":\"' || CASE i % 5 WHEN 0 THEN 'Green tea' WHEN 1 THEN 'Espresso' "
                          "WHEN 2 THEN 'Croissant' WHEN 3 THEN 'Orange juice' ELSE 'Water' END || ' ' || i || "
                          "'\",\"ar\":\"منتج ' || i || '\"}', 'SKU-' || i, printf('628%010d', i), 10.0 + i % 7, 15.0, "
                          "1, 100 FROM n"),
                      {items});
        }));
        source_ = std::make_shared<POSLocaleDataSource>(std::shared_ptr<CatalogDao>(&database_.catalogDao(), [](CatalogDao*) {}));
        // The first read of a file makes its search index.
        firstDelivery([&](auto onValue) { return source_->searchItems(QStringLiteral("warm"), nullptr, onValue); });
    }
    static Catalog& shared() {
        static Catalog* catalog = nullptr;
        if (!catalog) {
            catalog = new Catalog;
            qAddPostRoutine([] {
                delete catalog;
                catalog = nullptr;
            });
        }
        return *catalog;
    }
    POSLocaleDataSource& source() { return *source_; }
    AppDatabase& database() { return database_; }

    // Subscribes, waits for the first list and returns its size.
    template <class Subscribe>
    std::size_t firstDelivery(Subscribe subscribe) {
        std::size_t size = 0;
        bool done = false;
        auto watch = subscribe([&](const std::vector<PosItemEntity>& items) {
            size = items.size();
            done = true;
        });
        while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        watch.cancel();
        QCoreApplication::processEvents();
        return size;
    }

private:
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
    std::shared_ptr<POSLocaleDataSource> source_;
};

void BM_AllItemsDelivered(benchmark::State& state) {
    auto& catalog = Catalog::shared();
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = catalog.firstDelivery([&](auto onValue) {
            return catalog.source().watchItemsByCategory(std::nullopt, nullptr, onValue);
        });
    }
    state.counters["items"] = double(hits);
    state.SetLabel("target: < 200 ms");
}
BENCHMARK(BM_AllItemsDelivered)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read on the database thread alone, without the delivery.
void BM_AllItemsQueryOnly(benchmark::State& state) {
    auto& catalog = Catalog::shared();
    for (auto _ : state) {
        auto rows = QCoro::waitFor(catalog.database().run([](db::DbConnection& c) {
            std::size_t n = 0;
            c.forEachRow(CatalogDao::itemsByCategory(std::nullopt).sql, {}, [&n](const db::ResultCursor& row) {
                benchmark::DoNotOptimize(row.row<db::Item>());
                ++n;
            });
            return n;
        }));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_AllItemsQueryOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void search(benchmark::State& state, const QString& query) {
    auto& catalog = Catalog::shared();
    std::size_t hits = 0;
    std::vector<double> samples;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        hits = catalog.firstDelivery([&](auto onValue) { return catalog.source().searchItems(query, nullptr, onValue); });
        samples.push_back(dao_bench::elapsedMs(start));
    }
    state.counters["hits"] = double(hits);
    state.counters["p95_ms"] = dao_bench::p95Ms(samples);
    state.SetLabel("target: first 50 hits < 10 ms");
}
void BM_SearchCommon(benchmark::State& state) { search(state, QStringLiteral("tea")); }
void BM_SearchRare(benchmark::State& state) { search(state, QStringLiteral("espresso 4996")); }
void BM_SearchAbsent(benchmark::State& state) { search(state, QStringLiteral("zzq")); }
void BM_SearchArabic(benchmark::State& state) { search(state, QStringLiteral("منتج 777")); }
void BM_SearchOneLetter(benchmark::State& state) { search(state, QStringLiteral("w")); }
void BM_SearchTwoLettersRare(benchmark::State& state) { search(state, QStringLiteral("qz")); }
void BM_SearchArabicLetter(benchmark::State& state) { search(state, QStringLiteral("م")); }
void BM_SearchBarcodeFragment(benchmark::State& state) { search(state, QStringLiteral("0004996")); }
BENCHMARK(BM_SearchCommon)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchRare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchAbsent)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchArabic)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchOneLetter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchTwoLettersRare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchArabicLetter)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SearchBarcodeFragment)->Unit(benchmark::kMillisecond)->UseRealTime();

std::vector<PosItemEntity> manyItems(int count) {
    std::vector<PosItemEntity> items(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items[std::size_t(i)].id = i + 1;
        items[std::size_t(i)].name = QStringLiteral("{\"en\":\"Item %1\"}").arg(i + 1);
        items[std::size_t(i)].price = Money::fromUnits(10 + i % 7);
        items[std::size_t(i)].stock = 100;
    }
    return items;
}

// One realtime stock change: the new 100,000-item list reaches the model, which repaints one row.
void BM_StockChangeReachesTheModel(benchmark::State& state) {
    ProductListModel model;
    std::vector<PosItemEntity> items = manyItems(itemCount());
    model.setItems(items);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    qint64 n = 0;
    for (auto _ : state) {
        items[std::size_t(n % items.size())].stock = n;
        model.setItems(items);
        ++n;
    }
    state.counters["repaints"] = double(changed);
}
BENCHMARK(BM_StockChangeReachesTheModel)->Unit(benchmark::kMillisecond)->UseRealTime();

SectionState bigTab() {
    SectionState tab = SectionState::initial(1);
    for (int i = 0; i < 200; ++i) {
        tab.order.items.append(PosCartLineEntity{std::nullopt, i + 1, QStringLiteral("{\"en\":\"Item\"}"),
                                                 *Money::parse(QStringLiteral("8.70")), Money::fromUnits(15), 1 + i % 4,
                                                 std::nullopt, Money::fromUnits(i % 3 == 0 ? 10 : 0)});
    }
    return tab;
}

void BM_CartFiguresOf200Lines(benchmark::State& state) {
    const SectionState tab = bigTab();
    for (auto _ : state) {
        benchmark::DoNotOptimize(tab.subtotal());
        benchmark::DoNotOptimize(tab.discountTotal());
        benchmark::DoNotOptimize(tab.taxTotal());
        benchmark::DoNotOptimize(tab.total());
        benchmark::DoNotOptimize(tab.remaining());
    }
}
BENCHMARK(BM_CartFiguresOf200Lines)->Unit(benchmark::kMicrosecond);

// A digit on the keypad of a 200-line tab, until the pane has repainted.
void BM_KeypadTapToRepaint(benchmark::State& state) {
    PosOrdersBloc bloc;
    bloc.add(PosOrdersCreateNewOrder{});
    for (int i = 0; i < 200; ++i) {
        PosItemEntity item;
        item.id = i + 1;
        item.name = QStringLiteral("{\"en\":\"Item %1\"}").arg(i + 1);
        item.price = Money::fromUnits(9);
        bloc.add(PosOrdersAddItem{item, 1});
    }
    QCoreApplication::processEvents();
    OrderPane pane(bloc);
    pane.resize(380, 900);
    pane.show();
    QCoreApplication::processEvents();
    keypad_taps::tapUntilRepainted(state, pane);
}
BENCHMARK(BM_KeypadTapToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
