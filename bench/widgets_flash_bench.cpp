// From AppFlash::show to the card painted in the window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "ui_kit/widgets/feedback/app_flash.h"

namespace {
// Times a flash message from the show call through a synchronous repaint of a window with 40
// labels. The window is shown and its events are processed before the loop, so that setup stays
// outside the measurement. Flashes are cleared only after the last round.
void BM_FlashShowToPainted(benchmark::State& state) {
    // Declared before the window, so it is destroyed after the window it is provided to.
    ManualClock clock;
    QWidget window;
    Scope::provide<Clock>(&window, &clock);
    auto* layout = new QVBoxLayout(&window);
    for (int i = 0; i < 40; ++i) layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
    window.resize(1400, 950);
    window.show();
    QApplication::processEvents();
    int n = 0;
    for (auto _ : state) {
        AppFlash::show(&window, AppFlashStatus::success, QStringLiteral("Order saved"),
                       QStringLiteral("Order %1 is on its way.").arg(++n));
        // repaint() paints at once, where update() would leave the painting to a later event pass.
        window.repaint();
    }
    AppFlash::clear(&window);
}
BENCHMARK(BM_FlashShowToPainted)->Unit(benchmark::kMillisecond);
}  // namespace
