// The main of every benchmark program: a QApplication, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/helpers/allocator_tuning.h"
#include "core/helpers/clock.h"
#include "core/helpers/local_time_zone.h"
#include "ui_kit/widgets/scopes/widget_clock.h"

int main(int argc, char** argv) {
    tuneAllocator();  // every figure is taken with the program's own allocator sizes
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The application's clock, which kit widgets built without one run on.
    provideApplicationClock(std::shared_ptr<Clock>(&Clock::system(), [](Clock*) {}));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
