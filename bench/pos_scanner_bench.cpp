// A scanned code through cleaning, the repeat filter and the barcode lookup over 50,000 catalog
// items to the cart's new line.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "support/dao_bench_fixture.h"

namespace {

// Times one scan from the event sent to the scanner bloc until the cart shows it. The catalog
// chain and the orders bloc are built once outside the loop, so the loop pays only for cleaning,
// filtering, lookup and the cart update. Wall time is reported because the loop waits on events.
void BM_ScanToCartLine(benchmark::State& state) {
    auto& db = dao_bench::Fixture::shared().db();
    // The DAO belongs to the database, so the empty deleter keeps this pointer from deleting it.
    std::shared_ptr<CatalogDao> dao(&db.catalogDao(), [](CatalogDao*) {});
    auto catalog = std::make_shared<WatchCatalogUseCase>(
        std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(dao)));
    PosOrdersBloc orders;
    // The tab has to exist before the first scan, since the loop reads activeTab() for its counts.
    orders.add(PosOrdersCreateNewOrder{});
    QCoreApplication::processEvents();
    PosScannerBloc scanner(catalog, orders, Clock::system());
    // One lookup runs ahead of the loop, so the cost of the first query stays out of the samples.
    QCoro::waitFor(dao->findItemByBarcode(QStringLiteral("warm-up")));
    std::vector<double> samples;
    // With 50,000 items the step is 50000 / 201 = 248, so the first ids are 249, 497, 745; the
    // highest is 1 + 199 * 248 = 49353.
    int next = 1;
    for (auto _ : state) {
        // 200 items spread over the catalog, so the tab keeps at most 200 lines.
        int id = 1 + (next++ % 200) * (dao_bench::itemCount() / 201);
        if (id % 20 == 0) ++id;  // every twentieth item is inactive
        const QString code = QStringLiteral("628%1\r\n").arg(id, 10, 10, QLatin1Char('0'));
        // A new line raises both numbers and a repeated item raises its quantity, so the sum moves
        // in both cases.
        const qint64 before = orders.state().activeTab().lineCount() + orders.getItemQty(id);
        const auto start = std::chrono::steady_clock::now();
        scanner.add(PosScannerBarcodeReceived{code});
        // The result arrives through the event loop, so events are pumped until the sum changes or
        // the scanner reports a failure.
        while (orders.state().activeTab().lineCount() + orders.getItemQty(id) == before) {
            if (std::holds_alternative<PosScannerNotFound>(scanner.state()) ||
                std::holds_alternative<PosScannerError>(scanner.state())) {
                state.SkipWithError("code not added");
                return;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        samples.push_back(dao_bench::elapsedMs(start));
    }
    state.counters["p95_ms"] = dao_bench::p95Ms(samples);
}
BENCHMARK(BM_ScanToCartLine)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
