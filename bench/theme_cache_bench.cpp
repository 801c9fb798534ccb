// Rebuilding a theme whose inputs were seen before (the cache), against building it afresh.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "ui_kit/theme/app_theme_data.h"

namespace {
// Times asking a ThemeCache for themes it has already built, and a full buildTheme for comparison.
// Both use inputs that pair the dark flag with its built-in colours.
ThemeInputs inputs(bool dark) {
    ThemeInputs in;
    in.dark = dark;
    in.schemeColors = dark ? SchemeColors::builtInDark() : SchemeColors::builtInLight();
    return in;
}

void BM_CachedThemeRebuild(benchmark::State& state) {
    ThemeCache cache;
    // Both themes are built before the loop, so the alternating requests below measure repeats
    // only.
    cache.get(inputs(false));
    cache.get(inputs(true));
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        benchmark::DoNotOptimize(cache.get(inputs(dark)));
    }
}
BENCHMARK(BM_CachedThemeRebuild)->Unit(benchmark::kMicrosecond);

void BM_UncachedThemeBuild(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(buildTheme(inputs(true)));
}
BENCHMARK(BM_UncachedThemeBuild)->Unit(benchmark::kMillisecond);
}  // namespace
