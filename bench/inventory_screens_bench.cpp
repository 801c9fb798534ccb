// The inventory screens: a 100-row stock page painted in the table, the new grid of a language
// switch, 15 cards appended to 10,000 (one rowsInserted) and 500 catalog tiles, one open,
// painted again.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPainter>
#include <QTableView>

#include "features/inventory/view/state/inventory_bloc.h"
#include "features/inventory/view/widgets/add_product_result_list.h"
#include "features/inventory/view/widgets/inventory_data_table.h"
#include "features/inventory/view/widgets/inventory_view.h"
#include "core/helpers/clock.h"
#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/pos_data_grid.h"

namespace {

InventoryItemEntity item(qint64 id) {
    InventoryItemEntity e;
    e.itemId = id;
    e.quantity = id % 17;
    e.name = LocalizedTextModel{QStringLiteral("Green tea %1").arg(id), QStringLiteral("شاي أخضر %1").arg(id)};
    e.sku = QStringLiteral("SKU-%1").arg(id);
    e.barcode = QStringLiteral("6281%1").arg(id, 8, 10, QLatin1Char('0'));
    e.priceWithTax = *Money::parse(u"11.50");
    e.taxPercent = Money::parse(u"15");
    e.type = QStringLiteral("goods");
    return e;
}

QList<InventoryItemEntity> items(int n, int from = 1) {
    QList<InventoryItemEntity> out;
    for (int i = from; i < from + n; ++i) out.append(item(i));
    return out;
}

PaginationEntity meta(int perPage) { return PaginationEntity{950, perPage, 1, QStringLiteral("next"), std::nullopt, 1, perPage}; }

void BM_PaintA100RowPage(benchmark::State& state) {
    InventoryDataTable table(items(100), meta(100), {}, {});
    table.resize(1400, 900);  // the window: the grid paints the rows it shows
    table.show();
    QApplication::processEvents();
    QImage canvas(table.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&canvas);
        table.render(&painter);
    }
}
BENCHMARK(BM_PaintA100RowPage)->Unit(benchmark::kMillisecond);

void BM_NewGridOfALanguageSwitch(benchmark::State& state) {
    const QList<InventoryItemEntity> page = items(25);
    for (auto _ : state) {
        auto table = std::make_unique<InventoryDataTable>(page, meta(25), QList<ItemTypeEntity>{}, InventoryDataTable::Options{});
        table->resize(1400, 900);
        table->show();
        QApplication::processEvents();  // the grid loads and hands its state manager over
        state.PauseTiming();
        table.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewGridOfALanguageSwitch)->Unit(benchmark::kMillisecond);

void BM_Append15CardsTo10000(benchmark::State& state) {
    QList<InventoryRow> base;
    for (const InventoryItemEntity& e : items(10000)) base.append(e);
    QList<InventoryRow> longer = base;
    for (const InventoryItemEntity& e : items(15, 10001)) longer.append(e);
    ManualClock clock;
    int inserted = 0;
    int resets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto view = std::make_unique<InvetoryView>([] {}, clock);
        view->resize(400, 800);
        view->setItems(base, true);
        view->show();
        QApplication::processEvents();
        QObject::connect(view->cards(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        QObject::connect(view->cards(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        state.ResumeTiming();
        view->setItems(longer, true);
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    state.counters["rowsInserted"] = double(inserted) / double(state.iterations());
    state.counters["resets"] = double(resets);
}
// Each run's setup (a view of 10,000 cards made and shown, about 250 ms) is not timed, so the number of
// runs is fixed: left to the default time, about 1,600 runs of 0.3 ms would take some seven minutes.
BENCHMARK(BM_Append15CardsTo10000)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Paint500TilesOneOpen(benchmark::State& state) {
    InventoryBloc bloc(InventoryBloc::UseCases{}, nullptr);
    ManualClock clock;
    AddProductResultList list(bloc, clock);
    QList<InventoryRow> rows;
    for (const InventoryItemEntity& e : items(500)) rows.append(e);
    list.resize(520, 900);
    list.setRows(rows, {}, false);
    list.toggleRow(2);
    list.show();
    QApplication::processEvents();
    QImage canvas(list.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        list.setRows(rows, {QSet<qint64>{4}}, false);
        QPainter painter(&canvas);
        list.render(&painter);
    }
}
BENCHMARK(BM_Paint500TilesOneOpen)->Unit(benchmark::kMillisecond);

}  // namespace
