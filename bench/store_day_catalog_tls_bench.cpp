// The real program (its own registry and composition root) against the development tenant over
// HTTPS on loopback, bound as a store device: Reload Data to a usable catalog of 100,000 items (100
// a page), 1,000 categories and 20,000 customers (1,000 a page), about 1,021 requests, every item
// with a picture that the program pre-warms as its page is stored. Targets: under 6 s, no UI
// stall over 16 ms, the client's resident memory after it under 300 MB.
// The tenant runs in this process: its records count in rss_mb (client_rss_mb leaves them out),
// its TLS and request handling in the CPU figure. VANTO_BENCH_SMALL=1 runs a tenth of the sizes.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <ctime>

#include "support/rss_sampler.h"
#include "support/store_day.h"
#include "support/temp_profile.h"
#include "support/ui_stall_meter.h"

namespace {

int scale() { return qEnvironmentVariableIntValue("VANTO_BENCH_SMALL") == 1 ? 10 : 1; }

double residentMb() { return static_cast<double>(RssSampler::residentBytes()) / (1024.0 * 1024.0); }

double processCpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

void BM_ReloadDataOverTls(benchmark::State& state) {
    const int items = 100'000 / scale();
    const double residentAtStart = residentMb();
    TempProfile profile;
    // The program's registry is process-wide: one run a process. VANTO_BENCH_NO_PICTURES=1 leaves
    // the items without pictures, for comparison.
    const bool pictures = qEnvironmentVariableIntValue("VANTO_BENCH_NO_PICTURES") != 1;
    DevelopmentTenant tenant(DevelopmentTenant::Options{0, items, 1'000 / scale(), 20'000 / scale(), false, true, pictures});
    const double tenantMb = residentMb() - residentAtStart;
    StoreDay day(tenant);
    day.start();
    if (!day.fillSignIn(DevelopmentTenant::administrator()) || !day.click(QStringLiteral("signIn")) ||
        !day.waitFor(QStringLiteral("ModeChoicePage")) || !day.bindStoreDevice(QStringLiteral("Counter 2")) ||
        !day.click(QStringLiteral("landingHub_pos-landing")) || !day.click(QStringLiteral("catalogReload")) ||
        !day.waitFor(QStringLiteral("reloadStart"))) {
        state.SkipWithError(("the till did not reach Reload Data: " + day.describe().toStdString()).c_str());
        return;
    }
    const LoopbackHttpServer::Traffic before = tenant.server().traffic();
    const int picturesBefore = tenant.picturesServed();
    double stall = 0;
    double cpuMs = 0;
    double wallMs = 0;
    for (auto _ : state) {
        // A cheap check of one label: a look through the whole window's texts at every turn would
        // stall the UI thread itself.
        KitText* subtitle = nullptr;
        if (QWidget* overlay = day.find(QStringLiteral("reloadDataOverlay")))
            subtitle = overlay->findChild<KitText*>(QStringLiteral("reloadSubtitle"));
        const auto loaded = [subtitle] { return subtitle && subtitle->text() == u"All data loaded successfully"; };
        const double cpuBefore = processCpuMs();
        QElapsedTimer timer;
        timer.start();
        UiStallMeter meter;
        day.tap(QStringLiteral("reloadStart"));
        const bool done = test_support::waitUntil(loaded, std::chrono::seconds(120));
        wallMs = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(wallMs / 1e3);
        stall = meter.longestMs();
        cpuMs = processCpuMs() - cpuBefore;
        if (!done) state.SkipWithError(("the catalog did not load: " + day.describe().toStdString()).c_str());
    }
    const LoopbackHttpServer::Traffic after = tenant.server().traffic();
    const int pictureRequests = tenant.picturesServed() - picturesBefore;
    const int requests = after.requests - before.requests - pictureRequests;
    state.counters["items"] = items;
    state.counters["pictures"] = pictures;
    state.counters["requests"] = requests;
    state.counters["picture_requests"] = pictureRequests;
    state.counters["ms_per_request"] = requests > 0 ? wallMs / requests : 0;
    state.counters["kb_per_request"] = requests > 0 ? double(after.bytesSent - before.bytesSent) / 1024.0 / (requests + pictureRequests) : 0;
    state.counters["connections"] = after.connections - before.connections;
    state.counters["answer_mb"] = double(after.bytesSent - before.bytesSent) / (1024.0 * 1024.0);
    state.counters["cpu_ms"] = cpuMs;
    state.counters["max_ui_stall_ms"] = stall;
    state.counters["rss_mb"] = residentMb();
    state.counters["client_rss_mb"] = residentMb() - tenantMb;
    state.SetLabel("targets: < 6000 ms, UI stall < 16 ms, client RSS < 300 MB");
}
BENCHMARK(BM_ReloadDataOverTls)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
