// The chrome's costs: unread-count changes over a busy page, a modal's first transition frame
// and building a wide app bar.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/kit_caches.h"
#include "ui_kit/widgets/app_bar/notification_bell.h"
#include "ui_kit/widgets/app_bar/wide_app_bar.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "ui_kit/widgets/modals/app_modal.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

namespace {

// Counts the paints of the widgets it watches.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        // False lets the event go on to the widget, which still paints as usual.
        return false;
    }
};

struct Window {
    Window() {
        // The theme, caches and hooks are attached to the root before any bar or modal is built
        // under it.
        holder.provideOn(&window);
        caches.provideOn(&window);
        hooks.provideOn(&window);
        auto s = std::make_shared<AppSessionSnapshot>();
        s->deviceMode = DeviceMode::store;
        TenantEntity tenant;
        tenant.companyNameEn = QStringLiteral("Acme Trading");
        s->activeTenant = tenant;
        snapshot = s;
        // Both hooks read this object's members at the time of the call, so a changed count is
        // seen without setting the hook again. They capture this, so the object must stay where it
        // was made.
        hooks.snapshot = [this] { return snapshot; };
        hooks.unreadCount = [this] { return count; };
        window.resize(1400, 950);
    }
    QWidget window;
    KitThemeHolder holder;
    KitCaches caches;  // the window root's, as the program has
    ChromeHooks hooks;
    AppSessionSnapshotPtr snapshot;
    int count = 0;
};

void BM_UnreadCountChangesRepaintTheBellAlone(benchmark::State& state) {
    Window w;
    auto* column = new QVBoxLayout(&w.window);
    auto* bar = new WideAppBar(WideAppBar::Options{.showBack = true}, &w.window);
    column->addWidget(bar);
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    PaintCounter pagePaints;
    for (int i = 0; i < 400; ++i) {
        auto* cell = new QLabel(QStringLiteral("Order %1").arg(i));
        cell->installEventFilter(&pagePaints);
        grid->addWidget(cell, i / 10, i % 10);
    }
    column->addWidget(page, 1);
    w.window.show();
    QApplication::processEvents();
    // Drops the paints of the first show, leaving only those caused by the loop.
    pagePaints.paints = 0;
    for (auto _ : state) {
        // One round is 1,000 changes, so the reported time is for all of them together.
        for (int i = 0; i < 1000; ++i) {
            // Raised before the signal, because listeners read the number through the unreadCount
            // hook. repaint() then paints at once, where update() would fold many requests into
            // one.
            ++w.count;
            Q_EMIT w.hooks.unreadCountChanged();
            bar->bell()->repaint();
        }
    }
    // Sums all rounds; 0 means that no cell of the page was painted while the bell changed.
    state.counters["page_paints"] = pagePaints.paints;
    state.counters["bell_builds"] = bar->bell()->builds();
}
BENCHMARK(BM_UnreadCountChangesRepaintTheBellAlone)->Unit(benchmark::kMillisecond);

void BM_ModalFirstTransitionFrame(benchmark::State& state) {
    Window w;
    w.window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* content = new QLabel(QStringLiteral("Details"));
        content->setMinimumSize(300, 400);
        // Not awaited, since the sheet stays open until popped. The next line relies on the call
        // having put its route on top already.
        auto task = AppModal::sideSheet(&w.window, content, QStringLiteral("Details"), 0.4);
        ModalRoute* route = ModalHost::of(&w.window).top();
        route->repaint();  // the first frame of the slide
        state.PauseTiming();
        // Closes the sheet off the clock and ends its transition at once, so that the next round
        // opens on a window without a sheet left over.
        route->pop();
        route->finishTransition();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModalFirstTransitionFrame)->Unit(benchmark::kMillisecond);

void BM_BuildWideAppBar(benchmark::State& state) {
    Window w;
    w.window.show();
    QApplication::processEvents();
    for (auto _ : state) {
        auto* bar = new WideAppBar(WideAppBar::Options{.showBack = true, .showModePill = true}, &w.window);
        // Sized by hand to the window's width and the bar's own preferred height. The bar is never
        // shown, so the figure holds building and sizing but no paint.
        bar->resize(1400, bar->preferredHeight());
        benchmark::DoNotOptimize(bar);
        state.PauseTiming();
        // Deleted while paused, so teardown is not timed and bars do not pile up under the window.
        delete bar;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildWideAppBar)->Unit(benchmark::kMicrosecond);

}  // namespace
