// The layout showcase: opening it (only the first tab is built), switching to a tab built
// afresh, and the share of one core the skeleton tab's shimmer takes while shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>
#include <ctime>
#include <memory>

#include "features/design_system/view/layout_showcase_page.h"
#include "ui_kit/layout/app_motion.h"
#include "ui_kit/widgets/skeleton/app_skeleton.h"

namespace {

struct Window {
    Window() {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        window.resize(1400, 950);
        window.show();
        QApplication::processEvents();
    }
    LayoutShowcasePage* open() {
        auto* page = new LayoutShowcasePage;
        window.layout()->addWidget(page);
        QApplication::processEvents();
        return page;
    }
    QWidget window;
};

void BM_OpenShowcase(benchmark::State& state) {
    Window w;
    for (auto _ : state) {
        LayoutShowcasePage* page = w.open();
        benchmark::DoNotOptimize(page->builtCount());
        state.PauseTiming();
        delete page;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenShowcase)->Unit(benchmark::kMillisecond);

// Every switch goes to a tab not built yet, cycling through all of them.
void BM_SwitchToAFreshTab(benchmark::State& state) {
    Window w;
    std::unique_ptr<LayoutShowcasePage> page;
    int next = LayoutShowcasePage::kSectionCount;
    for (auto _ : state) {
        if (next == LayoutShowcasePage::kSectionCount) {
            state.PauseTiming();
            page.reset();
            page.reset(w.open());
            next = 1;
            state.ResumeTiming();
        }
        page->setCurrentIndex(next++);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_SwitchToAFreshTab)->Unit(benchmark::kMillisecond);

// One shimmer frame of the skeleton tab, as a share of one core at the ticker's frame rate;
// with another tab shown the ticker stops.
void BM_SkeletonTabShimmer(benchmark::State& state) {
    AppMotion::setReduceMotion(false);
    Window w;
    LayoutShowcasePage* page = w.open();
    page->setCurrentIndex(11);
    QApplication::processEvents();
    SkeletonTicker* ticker = SkeletonTicker::find(&w.window);
    if (!ticker || !ticker->isRunning()) state.SkipWithError("the shimmer does not run");
    const std::clock_t start = std::clock();
    for (auto _ : state) {
        ticker->tick();
        QApplication::processEvents();
    }
    const double cpuPerFrame = double(std::clock() - start) / CLOCKS_PER_SEC / double(std::max<int64_t>(1, state.iterations()));
    state.counters["core_percent"] = cpuPerFrame * (1000.0 / double(SkeletonTicker::kFrame.count())) * 100.0;
    page->setCurrentIndex(0);
    QApplication::processEvents();
    state.counters["running_when_hidden"] = ticker && ticker->isRunning() ? 1 : 0;
}
BENCHMARK(BM_SkeletonTabShimmer)->Unit(benchmark::kMicrosecond);

}  // namespace
