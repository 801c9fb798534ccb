// The real program against the development tenant over loopback, bound as a store device with
// its catalog downloaded: a sale's tap on Validate to its success pane (the cash confirmation
// tapped as soon as it shows). Target: under 100 ms.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "support/store_day.h"
#include "support/temp_profile.h"

namespace {

// A cart of one line at the payment pane, paid in cash, Validate not yet tapped.
bool readyToValidate(StoreDay& day, int row, bool first) {
    if (!first && (!day.click(QStringLiteral("successNewOrder")) || !day.waitFor(QStringLiteral("catalogItems"))))
        return false;
    return day.tapCard(row) && day.click(QStringLiteral("continueButton")) && day.click(QStringLiteral("paymentCashButton")) &&
           day.waitFor(QStringLiteral("paymentValidate"));
}

void BM_ValidateToSuccessPane(benchmark::State& state) {
    TempProfile profile;
    DevelopmentTenant tenant;
    StoreDay day(tenant);
    day.start();
    if (!day.fillSignIn(DevelopmentTenant::administrator()) || !day.click(QStringLiteral("signIn")) ||
        !day.waitFor(QStringLiteral("ModeChoicePage")) || !day.bindStoreDevice(QStringLiteral("Counter 2")) ||
        !day.openPosWithCatalog()) {
        state.SkipWithError("the till did not reach its catalog");
        return;
    }
    int sale = 0;
    for (auto _ : state) {
        if (!readyToValidate(day, sale % 6, sale == 0)) {
            state.SkipWithError("the sale did not reach its payment");
            break;
        }
        ++sale;
        QElapsedTimer timer;
        timer.start();
        const bool done = day.tap(QStringLiteral("paymentValidate")) && day.tap(QStringLiteral("collectionConfirmCash")) &&
                          day.waitFor(QStringLiteral("paymentSuccessPane"));
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!done) {
            state.SkipWithError("no success pane");
            break;
        }
    }
}
BENCHMARK(BM_ValidateToSuccessPane)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
