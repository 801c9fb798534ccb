// 200 skeleton rows animating: the CPU of one shimmer frame (the shared tick and the repaint).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollArea>
#include <QVBoxLayout>
#include <ctime>

#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {
constexpr int kRows = 200;

QWidget* rows() {
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setSpacing(0);
    for (int i = 0; i < kRows; ++i) column->addWidget(i % 2 ? AppSkeleton::listTile() : AppSkeleton::tableRow());
    return content;
}

// The process CPU of the frames, as the share of one core they take at the ticker's frame rate; none
// when no frame ran (a skipped run), which would be a NaN that no JSON reader takes.
void reportCore(benchmark::State& state, std::clock_t start) {
    if (state.iterations() == 0) return;
    const double cpuPerFrame = double(std::clock() - start) / CLOCKS_PER_SEC / double(state.iterations());
    const double framesPerSecond = 1000.0 / double(SkeletonTicker::kFrame.count());
    state.counters["core_percent"] = cpuPerFrame * framesPerSecond * 100.0;
}

// One shimmer frame as the event loop runs it: the tick asks for repaints, the loop paints.
void frame(SkeletonTicker* ticker) {
    ticker->tick();
    QApplication::processEvents();
}

// A list screen: the 200 rows in a scrolling pane of a 1400 x 950 window.
void BM_SkeletonFrameInListPane(benchmark::State& state) {
    AppMotion::setReduceMotion(false);
    QWidget window;
    window.resize(1400, 950);
    auto* layout = new QVBoxLayout(&window);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows());
    layout->addWidget(scroll);
    window.show();
    QApplication::processEvents();
    SkeletonTicker* ticker = SkeletonTicker::find(&window);
    if (!ticker || !ticker->isRunning()) state.SkipWithError("the shimmer does not run");
    const std::clock_t start = std::clock();
    for (auto _ : state) frame(ticker);
    reportCore(state, start);
}
BENCHMARK(BM_SkeletonFrameInListPane)->Unit(benchmark::kMicrosecond);

// The worst case: every one of the 200 rows on screen at once.
void BM_SkeletonFrameAllRowsVisible(benchmark::State& state) {
    AppMotion::setReduceMotion(false);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows());
    window.resize(1400, layout->sizeHint().height());
    window.show();
    QApplication::processEvents();
    SkeletonTicker* ticker = SkeletonTicker::find(&window);
    if (!ticker || ticker->visibleCount() != kRows) state.SkipWithError("not every row is visible");
    const std::clock_t start = std::clock();
    for (auto _ : state) frame(ticker);
    reportCore(state, start);
}
BENCHMARK(BM_SkeletonFrameAllRowsVisible)->Unit(benchmark::kMicrosecond);
}  // namespace
