// The real program against the development tenant over loopback: a Sign In tap to the landing
// of a personal device (the mode chosen as soon as its page shows). Target: under 1 s.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <string>

#include "support/store_day.h"
#include "support/temp_profile.h"

namespace {

void BM_SignInToLanding(benchmark::State& state) {
    TempProfile profile;
    DevelopmentTenant tenant;
    StoreDay day(tenant);
    day.start();
    for (auto _ : state) {
        if (!day.fillSignIn(DevelopmentTenant::administrator())) {
            state.SkipWithError("no sign-in screen");
            break;
        }
        QElapsedTimer timer;
        timer.start();
        const bool landed = day.tap(QStringLiteral("signIn")) && day.tap(QStringLiteral("personalChoice")) &&
                            day.tap(QStringLiteral("continueButton")) &&
                            day.waitFor(QStringLiteral("storeModeLandingScreen"));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!landed) state.SkipWithError(("the landing did not show: " + day.describe().toStdString()).c_str());
    }
}
BENCHMARK(BM_SignInToLanding)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
