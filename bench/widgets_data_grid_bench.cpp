// The data grid following its input: a 15-row page under 10,000 rows of 8 fields (one
// rowsInserted), a refill of the same size, and the rows signature.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui_kit/widgets/table/app_data_grid.h"
#include "ui_kit/widgets/table/custom_data_column.h"
#include "ui_kit/widgets/table/grid_row_model.h"
#include "ui_kit/widgets/table/rows_signature.h"

namespace {
// Builds grid input from numbered rows, then measures two things: how long a shown AppDataGrid
// takes to accept changed rows, and how long rowsSignature takes on rows with and without an id.
// Each grid round starts from a new, already loaded grid made while timing is paused, so the clock
// covers setInput, syncNow and, in the refill, one event pass. The column keys made here must
// match the keys that the row builder fills, f1 to f7, odd ones text and even ones numbers.
GridColumns eightColumns() {
    GridColumns c{CustomDataColumn::createTextColumn("_id", "Id")};
    for (int i = 1; i < 8; ++i)
        c.append(i % 2 ? CustomDataColumn::createTextColumn(QStringLiteral("f%1").arg(i), QStringLiteral("Field %1").arg(i))
                       : CustomDataColumn::createNumberColumn(QStringLiteral("f%1").arg(i), QStringLiteral("Amount %1").arg(i)));
    return c;
}

// A row's content depends only on its number, so rows(15, 10000) gives order-10000 to order-10014
// and continues rows(10000) without a repeated id. Row 2 holds 2 * 1.5 + 2 = 5.0 in f2.
GridRows rows(int n, int from = 0, bool withId = true) {
    GridRows out;
    out.reserve(n);
    for (int i = from; i < from + n; ++i) {
        GridRow r;
        if (withId) r.insert(QStringLiteral("_id"), QStringLiteral("order-%1").arg(i));
        for (int f = 1; f < 8; ++f)
            r.insert(QStringLiteral("f%1").arg(f), f % 2 ? QVariant(QStringLiteral("value %1-%2").arg(i).arg(f)) : QVariant(i * 1.5 + f));
        out.append(r);
    }
    return out;
}

// A shown grid of 10,000 rows; each round gives it the rows plus one page and syncs at once.
void BM_AppendPageTo10000Rows(benchmark::State& state) {
    const GridRows base = rows(10000);
    GridRows paged = base;
    paged.append(rows(15, 10000));
    int inserted = 0, resets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<AppDataGrid>(eightColumns(), base, AppDataGrid::Options{});
        grid->resize(1200, 700);
        grid->show();
        QApplication::processEvents();  // the grid loads
        // Connected after the first load, so signals from filling the grid are not counted. The
        // counters are captured by reference and outlive the grid, which is destroyed within the
        // round.
        QObject::connect(grid->model(), &QAbstractItemModel::rowsInserted, [&] { ++inserted; });
        QObject::connect(grid->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
        state.ResumeTiming();
        grid->setInput(eightColumns(), paged);
        grid->syncNow();
        state.PauseTiming();
        // Destroyed while timing is paused, which keeps the teardown out of the result.
        grid.reset();
        state.ResumeTiming();
    }
    // An average per round: 1 means each append arrived as a single insertion. The resets counter
    // below stays a total over the rounds.
    state.counters["rowsInserted"] = double(inserted) / double(state.iterations());
    state.counters["resets"] = double(resets);
}
BENCHMARK(BM_AppendPageTo10000Rows)->Unit(benchmark::kMillisecond);

void BM_Refill10000Rows(benchmark::State& state) {
    const GridRows base = rows(10000);
    // Holds order-1 to order-10000: 9,999 ids are shared with base, yet each position gets a
    // different row.
    const GridRows other = rows(10000, 1);  // every row moved by one: a refill
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = std::make_unique<AppDataGrid>(eightColumns(), base, AppDataGrid::Options{});
        grid->resize(1200, 700);
        grid->show();
        QApplication::processEvents();
        state.ResumeTiming();
        grid->setInput(eightColumns(), other);
        grid->syncNow();
        QApplication::processEvents();  // the view lays the new rows out
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Refill10000Rows)->Unit(benchmark::kMillisecond);

void BM_SignatureOf10000RowsById(benchmark::State& state) {
    const GridRows r = rows(10000);
    for (auto _ : state) benchmark::DoNotOptimize(rowsSignature(r));
}
BENCHMARK(BM_SignatureOf10000RowsById)->Unit(benchmark::kMillisecond);

void BM_SignatureOf10000RowsByContent(benchmark::State& state) {
    const GridRows r = rows(10000, 0, false);
    for (auto _ : state) benchmark::DoNotOptimize(rowsSignature(r));
}
BENCHMARK(BM_SignatureOf10000RowsByContent)->Unit(benchmark::kMillisecond);
}  // namespace
