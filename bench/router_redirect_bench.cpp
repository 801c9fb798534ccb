// One redirect decision, and one navigation: redirect, page built, page switched.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QLabel>

#include "core/routing/app_redirect.h"
#include "core/routing/app_router.h"

namespace {

// The session both benchmarks decide on: a store device with its initial setup done.
AppSessionSnapshotPtr claimed() {
    auto s = std::make_shared<AppSessionSnapshot>();
    s->deviceMode = DeviceMode::store;
    s->hasCompletedInitialSetup = true;
    return s;
}

// The input is built once, so only the decision is timed, on a location that carries a query
// string.
void BM_ResolveAppRedirect(benchmark::State& state) {
    RedirectInput input{.authenticated = true, .guest = false, .sessionStatus = AppSessionStatus::idle,
                        .snapshot = claimed(), .location = QStringLiteral("/landing/pos-landing/pos-order-details?id=12")};
    for (auto _ : state) benchmark::DoNotOptimize(resolveAppRedirect(input));
}
BENCHMARK(BM_ResolveAppRedirect)->Unit(benchmark::kMicrosecond);

// Alternates between two routes, so each round asks for a different page from the one before.
void BM_RedirectAndPageSwitch(benchmark::State& state) {
    AppRouter router;
    // Keeps page transitions out of the timed switch.
    router.setAnimated(false);
    for (AppRoute r : AppRouteNavigation::all())
        router.setPageBuilder(r, [](const RouteMatch& m) { return new QLabel(AppRouteNavigation::describe(m.route)); });
    const AppSessionSnapshotPtr snapshot = claimed();
    // The callback holds its own shared pointer to the snapshot, so a navigation reuses it instead
    // of building a session.
    router.setRedirect([snapshot](const QString& location) {
        return resolveAppRedirect({.authenticated = true, .guest = false, .sessionStatus = AppSessionStatus::idle,
                                   .snapshot = snapshot, .location = location})
            .path();
    });
    router.resize(1400, 950);
    router.show();
    bool toOrders = true;
    for (auto _ : state) {
        router.go(toOrders ? AppRoute::orders : AppRoute::attendance);
        toOrders = !toOrders;
        // The loop never returns to the event loop, where deferred deletes normally run; without
        // this call the old pages would pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the replaced pages go
    }
}
BENCHMARK(BM_RedirectAndPageSwitch)->Unit(benchmark::kMillisecond);

}  // namespace
