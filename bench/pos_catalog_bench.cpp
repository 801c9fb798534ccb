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
//   Then the word index and the bounded scan gave way to an index of every character and pair of
//   characters (a term inside a word beyond the first 10,000 rows was not found): the absent two-letter
//   term "qz" 4.37 ms -> 0.078 ms, back to back at a load of 21; the other searches unchanged.
// The all-items list was the query and the mapping of every row (about 14,000 instructions a row),
// delivered whole: BM_AllItemsDelivered 16.9 / 183 / 637 ms at 10k / 100k / 300k items (load 14).
//   8. -> the catalog pane's model reads the ids of the list (live) and the items a block of 64 rows
//      at a time, the first block at once and then those the view asks for: first screen
//      (BM_AllItemsFirstScreen) 2.0 / 23.4 / 70.0 ms, a scrolled page of 24 cards not read before
//      (BM_AllItemsScrolledPage) 0.28 / 0.27 / 0.36 ms, same load. The ids' read still grows with
//      the list (a scan of the items table).
//
// The catalog pane's category row over 1,000 categories and the 100,000 items reaching the pane,
// timed as the longest turn of the event loop (the stall a till feels), before -> after, back to back:
//   4. A download's 1,000 new names: 6.5-7.3 -> 1.7-1.8 ms. Each chip was measured with a full text
//      layout and shaping (5.2 ms of 6.6 under perf), each stored name parsed as JSON (0.6 ms), a new
//      scroll area and strip made and styled -> the chips in view measured at once and the rest 100 a
//      turn, names decoded once per stored name and language, the scroll area and strip kept.
//   5. A tap on a chip: 6.1-6.8 -> 0.6-0.7 ms: the row was made anew and every chip measured again
//      -> widths kept per look and label, so a new selection measures nothing.
//   6. 100,000 items reaching the pane: 41.9-50.9 -> 32.7-35.2 ms. The pane copied the whole state
//      (items included) twice at each change and the grid was laid out in one go -> the pane keeps
//      the selection only, the grid lays out 2,000 items a turn.
//   7. Then 10.3-11.2 -> 5.0 ms: the state holder copied the items (the current state into the next,
//      the event's items into it) and the model copied them again -> one list shared by the items'
//      watch, the event, each state and the model.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <map>

#include "core/helpers/clock.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/catalog_pane.h"
#include "features/point_of_sale/view/widgets/category_chip_strip.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "features/point_of_sale/view/order_pane.h"
#include "support/dao_bench_fixture.h"
#include "support/keypad_taps.h"

namespace {

int itemCount() { return 100'000 / dao_bench::scale(); }

class Catalog {
public:
    explicit Catalog(qint64 items)
        : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()) {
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
    static Catalog& shared(int items = itemCount()) {
        static std::map<int, Catalog*>* catalogs = nullptr;
        if (!catalogs) {
            catalogs = new std::map<int, Catalog*>;
            qAddPostRoutine([] {
                for (auto& [size, catalog] : *catalogs) delete catalog;
                delete catalogs;
                catalogs = nullptr;
            });
        }
        Catalog*& catalog = (*catalogs)[items];
        if (!catalog) catalog = new Catalog(items);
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
    auto& catalog = Catalog::shared(int(state.range(0)) / dao_bench::scale());
    std::size_t hits = 0;
    for (auto _ : state) {
        hits = catalog.firstDelivery([&](auto onValue) {
            return catalog.source().watchItemsByCategory(std::nullopt, nullptr, onValue);
        });
    }
    state.counters["items"] = double(hits);
    state.SetLabel("target: < 200 ms");
}
BENCHMARK(BM_AllItemsDelivered)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(10'000)->Arg(100'000)->Arg(300'000);

// The all-items list as the catalog pane's model reads it: from the subscription until its first
// block of rows (more than a screen of cards) is read.
void BM_AllItemsFirstScreen(benchmark::State& state) {
    auto& catalog = Catalog::shared(int(state.range(0)) / dao_bench::scale());
    int rows = 0;
    for (auto _ : state) {
        ProductListModel model;
        auto watch = catalog.source().watchAllItemPages(nullptr, [&model](const PosItemPages& pages) { model.setPages(pages); });
        while (model.rowCount() == 0 || !model.isRead(0)) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        rows = model.rowCount();
        watch.cancel();
        QCoreApplication::processEvents();
    }
    state.counters["items"] = rows;
    state.SetLabel("target: < 50 ms at 100,000");
}
BENCHMARK(BM_AllItemsFirstScreen)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(10'000)->Arg(100'000)->Arg(300'000);

// A scrolled page of the same list: the 24 cards of a screen not read before, from the view's asking
// until every one is read (the pages spread over the whole list).
void BM_AllItemsScrolledPage(benchmark::State& state) {
    auto& catalog = Catalog::shared(int(state.range(0)) / dao_bench::scale());
    constexpr int kPageRows = 24;
    auto model = std::make_unique<ProductListModel>();
    auto watch = catalog.source().watchAllItemPages(nullptr, [&model](const PosItemPages& pages) { model->setPages(pages); });
    while (model->rowCount() == 0 || !model->isRead(0)) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    const int rows = model->rowCount();
    int first = 0;
    for (auto _ : state) {
        first = (first + 7'919 * ProductListModel::kBlockRows / 2) % std::max(1, rows - kPageRows);
        for (int row = first; row < first + kPageRows; ++row) model->item(row);
        while (!model->isRead(first) || !model->isRead(first + kPageRows - 1))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.PauseTiming();
        // A new reading of the list, so later pages are not read already.
        model = std::make_unique<ProductListModel>();
        watch = catalog.source().watchAllItemPages(nullptr, [&model](const PosItemPages& pages) { model->setPages(pages); });
        while (model->rowCount() == 0 || !model->isRead(0)) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        state.ResumeTiming();
    }
    watch.cancel();
    state.SetLabel("target: < 16 ms a page");
}
BENCHMARK(BM_AllItemsScrolledPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Arg(10'000)->Arg(100'000)->Arg(300'000);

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
// One stock figure changed among 100,000 items, the new list reaching the grid's model. The model
// takes the list itself and frees the one it replaces here (3.5 ms when it copied the changed rows
// into a list of its own; now about 10.6 ms, of which the free is about 7: the program freed the
// replaced state's copy on the UI thread before as well, after copying the list three times).
void BM_StockChangeReachesTheModel(benchmark::State& state) {
    ProductListModel model;
    std::vector<PosItemEntity> items = manyItems(itemCount());
    model.setItems(items);
    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changed; });
    qint64 n = 0;
    for (auto _ : state) {
        // The items' watch hands the model a new list made on the database thread.
        state.PauseTiming();
        items[std::size_t(n % items.size())].stock = n;
        const SharedList<PosItemEntity> delivered(items);
        state.ResumeTiming();
        model.setItems(delivered);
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

// A till's catalog pane over a store of 1,000 categories (no items), shown at a window's size.
class CategoryRow {
public:
    static constexpr int kCategories = 1'000;

    CategoryRow()
        : database_(AppDatabase::Options{[path = dir_.path()] { return path; }, &storage_, {}, {}}, Clock::system()),
          catalog_(std::make_shared<WatchCatalogUseCase>(std::make_shared<PosCatalogRepositoryImpl>(
              std::make_shared<POSLocaleDataSource>(std::shared_ptr<CatalogDao>(&database_.catalogDao(), [](CatalogDao*) {}))))),
          pane_(catalog_, orders_, &search_, CatalogPane::Options{false, {}, {}, &Clock::system()}) {
        pane_.resize(1280, 800);
        pane_.show();
        QCoreApplication::processEvents();
    }
    // 1,000 root categories named as a store names them; `round` makes every name new.
    static std::vector<PosCategoryEntity> categories(int round) {
        static const char* const kinds[] = {"Beverages", "Bakery", "Dairy", "Snacks", "Produce", "Frozen", "Pantry", "Household"};
        std::vector<PosCategoryEntity> list;
        for (int id = 1; id <= kCategories; ++id) {
            const QString en = QStringLiteral("%1 %2").arg(QLatin1String(kinds[(id - 1) % 8])).arg(id + round * kCategories);
            list.push_back({id, QStringLiteral("{\"ar\":\"صنف %1\",\"en\":\"%2\"}").arg(id).arg(en), {}, {}, true, {}});
        }
        return list;
    }
    PosCatalogBloc& catalog() { return catalog_; }
    CatalogPane& pane() { return pane_; }
    // Runs the event loop until the strip shows what `shown` checks.
    template <class Shown>
    void waitFor(Shown shown) {
        while (!pane_.categoryStrip() || !shown(*pane_.categoryStrip())) QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }

private:
    QTemporaryDir dir_;
    InMemorySecureStorage storage_;
    AppDatabase database_;
    PosOrdersBloc orders_;
    TextController search_;
    PosCatalogBloc catalog_;
    CatalogPane pane_;
};

// Times one change of the pane: each turn of the event loop from the change until the pane shows
// it and 30 ms after (work left for later turns runs there); the longest turn is the stall a till
// would feel. Then the pane painted.
template <class Change, class Shown, class Prepare = void (*)(int)>
void timeTurns(benchmark::State& state, CatalogPane& pane, Change change, Shown shown, Prepare prepare = [](int) {}) {
    double longestSum = 0;
    double longestMax = 0;
    double shownMs = 0;
    double paintMs = 0;
    int round = 0;
    for (auto _ : state) {
        ++round;
        prepare(round);
        const auto start = std::chrono::steady_clock::now();
        double longest = 0;
        auto turn = start;
        change(round);
        std::optional<std::chrono::steady_clock::time_point> shownAt;
        while (!shownAt || dao_bench::elapsedMs(*shownAt) < 30) {
            QCoreApplication::processEvents();
            longest = std::max(longest, dao_bench::elapsedMs(turn));
            turn = std::chrono::steady_clock::now();
            if (!shownAt && shown(round)) {
                shownAt = turn;
                shownMs += dao_bench::elapsedMs(start);
            }
        }
        const auto painting = std::chrono::steady_clock::now();
        pane.repaint();
        paintMs += dao_bench::elapsedMs(painting);
        longestSum += longest;
        longestMax = std::max(longestMax, longest);
        state.SetIterationTime(longest / 1e3);
    }
    const double rounds = std::max(1, round);
    state.counters["longest_turn_ms"] = longestSum / rounds;
    state.counters["longest_turn_max_ms"] = longestMax;
    state.counters["shown_after_ms"] = shownMs / rounds;
    state.counters["paint_ms"] = paintMs / rounds;
    state.SetLabel("no UI stall over 16 ms");
}

// The categories of a download reaching the till: 1,000 names it has not shown before.
void BM_ThousandNewCategoriesShown(benchmark::State& state) {
    CategoryRow row;
    std::vector<std::vector<PosCategoryEntity>> lists;
    for (int round = 1; round <= 200; ++round) lists.push_back(CategoryRow::categories(round));
    const QString& language = QStringLiteral("en");
    timeTurns(
        state, row.pane(), [&](int round) { row.catalog().add(PosCatalogCategoriesUpdated{lists[std::size_t(round % 200)]}); },
        [&](int round) {
            const CategoryChipStrip* strip = row.pane().categoryStrip();
            return strip && strip->count() == CategoryRow::kCategories + 1 &&
                   strip->chip(1).text == PosCatalogBloc::displayName(lists[std::size_t(round % 200)][0].name, language);
        });
}
BENCHMARK(BM_ThousandNewCategoriesShown)->Unit(benchmark::kMillisecond)->UseManualTime();

// A tap on a category chip among 1,000 (chosen, then cleared): the strip follows the selection.
void BM_CategoryTapAmongAThousand(benchmark::State& state) {
    CategoryRow row;
    row.catalog().add(PosCatalogCategoriesUpdated{CategoryRow::categories(0)});
    row.waitFor([](const CategoryChipStrip& strip) { return strip.count() == CategoryRow::kCategories + 1; });
    constexpr int kChip = 3;
    timeTurns(
        state, row.pane(), [&](int) { row.pane().categoryStrip()->tap(kChip); },
        [&](int round) { return row.pane().categoryStrip()->chip(kChip).selected == (round % 2 == 1); });
}
BENCHMARK(BM_CategoryTapAmongAThousand)->Unit(benchmark::kMillisecond)->UseManualTime();

// The items of a download reaching the pane after a reload emptied it: 100,000 at once, as the
// items' watch delivers them once the download has ended.
void BM_HundredThousandItemsShown(benchmark::State& state) {
    CategoryRow row;
    row.catalog().add(PosCatalogCategoriesUpdated{CategoryRow::categories(0)});
    row.waitFor([](const CategoryChipStrip& strip) { return strip.count() == CategoryRow::kCategories + 1; });
    const SharedList<PosItemEntity> items = manyItems(itemCount());  // as the items' watch shares them
    const auto rows = [&row] { return std::size_t(row.pane().itemModel()->rowCount()); };
    timeTurns(
        state, row.pane(), [&](int) { row.catalog().add(PosCatalogItemsUpdated{items}); },
        [&](int) { return rows() == items.size(); },
        [&](int) {
            row.catalog().add(PosCatalogItemsUpdated{{}});
            while (rows() != 0) QCoreApplication::processEvents();
            for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        });
}
BENCHMARK(BM_HundredThousandItemsShown)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
