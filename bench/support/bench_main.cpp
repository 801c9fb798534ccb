// The main of every benchmark program: a QApplication, then Google Benchmark.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "core/helpers/local_time_zone.h"

int main(int argc, char** argv) {
    pinLocalTimeZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
