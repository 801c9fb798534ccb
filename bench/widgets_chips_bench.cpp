// Building 500 status chips (made, parented, laid out).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>

#include "ui_kit/widgets/chips/app_chip.h"

namespace {
// Times making 500 status chips and laying them out in 100 rows of five, on a page that is never
// shown.
void BM_Build500StatusChips(benchmark::State& state) {
    const QColor tones[] = {QColor(0x15, 0x80, 0x3D), QColor(0x92, 0x40, 0x0E), QColor(0x1A, 0x5F, 0xB4)};
    const QString labels[] = {QStringLiteral("Completed"), QStringLiteral("Pending"), QStringLiteral("Out for delivery")};
    for (auto _ : state) {
        QWidget page;
        auto* grid = new QGridLayout(&page);
        // One index picks both label and tone, so each text keeps its colour.
        for (int i = 0; i < 500; ++i) grid->addWidget(new AppStatusChip(labels[i % 3], tones[i % 3]), i / 5, i % 5);
        page.resize(1200, 4000);
        // Forces the layout now; a hidden page would otherwise put it off.
        grid->activate();
        benchmark::DoNotOptimize(page.sizeHint());
    }
}
BENCHMARK(BM_Build500StatusChips)->Unit(benchmark::kMillisecond);
}  // namespace
