// The sign-in screens: one frame of the brand panel's dashboard cards, the sign-in screen re-laid
// across 920 px with the typed text kept, and the mode choice page built for a user who chooses.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "core/helpers/clock.h"
#include "features/authenticate/data/auth_conversions.h"
#include "features/authenticate/data/models/user_response.h"
#include "features/authenticate/view/pages/login_banner.h"
#include "features/authenticate/view/pages/login_form_controller.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/mode_choice_page.h"
#include "support/session_bench_store.h"

namespace {

// One tenant with a single permission, for BM_ModeChoicePageBuilt, which waits until
// canChangeDeviceLocation() holds. The object goes straight to the mapper, with no JSON text to
// parse.
UserEntity userWithTheLocationRight() {
    const QJsonObject tenant{{"domain", "acme.example"},
                             {"user_id", 7},
                             {"id", "acme"},
                             {"company_name", QJsonObject{{"en", "Acme"}, {"ar", "أكمي"}}},
                             {"company_domain", "acme.com"},
                             {"secondary_color", "#222222"},
                             {"primary_color", "#111111"},
                             {"gradient_start_color", "#333333"},
                             {"gradient_end_color", "#444444"},
                             {"role", "manager"},
                             {"permissions", QJsonArray{"change device location"}}};
    const QJsonObject body{{"status", "success"},
                           {"message", QJsonObject{{"en", "Welcome"}, {"ar", "أهلا"}}},
                           {"user", QJsonObject{{"id", 7}, {"name", "Sara"}}},
                           {"token", "token"},
                           {"tenants", QJsonArray{tenant}}};
    return toEntity(UserResponseMapper::fromJson(body));
}

}  // namespace

// Target: under 2 ms for one frame at 930 x 700.
static void BM_DashboardCardsFrame(benchmark::State& state) {
    DashboardCards cards;
    cards.resize(930, 700);
    QImage frame(cards.size(), QImage::Format_ARGB32_Premultiplied);
    cards.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);  // the pictures at this scale
    double value = 0;
    for (auto _ : state) {
        // Steps through 0.013, 0.026 and so on up to 0.962, then starts again at 0, so consecutive
        // frames differ and the value stays below 1.
        value = value >= 0.96 ? 0 : value + 0.013;
        cards.setValue(value);
        // DrawChildren alone leaves out the widget's window background, so without this the last
        // frame would show through.
        frame.fill(Qt::transparent);
        cards.render(&frame, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_DashboardCardsFrame)->Unit(benchmark::kMillisecond);

// Target: under 30 ms to re-lay the screen across 920 px, the typed text kept.
static void BM_SignInLayoutSwitch(benchmark::State& state) {
    // Declared before the window, so that it outlives the screen, which the window deletes as its
    // child.
    ManualClock clock;
    QWidget window;
    auto* screen = new LoginScreen(nullptr, {clock, nullptr, {}, nullptr, {}}, &window);
    window.resize(919, 760);
    screen->resize(919, 760);
    window.show();
    QApplication::processEvents();
    screen->formController()->emailCtrl.setText(QStringLiteral("sara@example.com"));
    screen->formController()->passwordCtrl.setText(QStringLiteral("secret"));
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        // Each round crosses the limit once, to 920 or back to 919, so the mean covers both
        // directions. Only the screen is resized; the window stays at 919.
        screen->resize(wide ? 920 : 919, 760);
        QApplication::processEvents();
        // At 920 wide is true and isCompact() must be false, at 919 the other way round, so equal
        // values mean that the layout did not follow.
        if (screen->isCompact() == wide || screen->formController()->emailCtrl.text() != QStringLiteral("sara@example.com")) {
            state.SkipWithError("the layout did not switch or the text was lost");
            break;
        }
    }
}
BENCHMARK(BM_SignInLayoutSwitch)->Unit(benchmark::kMillisecond);

// Target: under 50 ms to build the page with its choice cards.
static void BM_ModeChoicePageBuilt(benchmark::State& state) {
    BenchSession session;
    const UserEntity user = userWithTheLocationRight();
    session.bloc->add(AppSessionSignedIn{user.user, user.tenants});
    // An idle state may still be the one from before the sign-in, so the snapshot and its right
    // are checked too; the snapshot is tested before it is used.
    while (!(session.bloc->state().isIdle() && session.bloc->state().snapshot &&
             session.bloc->state().snapshot->canChangeDeviceLocation()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QWidget window;
    window.resize(1200, 800);
    window.show();
    for (auto _ : state) {
        auto* page = new ModeChoicePage(session.bloc.get(), &window);
        page->resize(1200, 800);
        // A child made after its parent was shown stays hidden until it is shown itself.
        page->show();
        QApplication::processEvents();
        if (page->showsLoader()) {
            state.SkipWithError("the page showed the loader");
            // SkipWithError does not leave the loop by itself. The page left behind is deleted
            // with the window.
            break;
        }
        // Deleting the page is kept out of the time, and doing it each round keeps pages from
        // piling up in the window.
        state.PauseTiming();
        delete page;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModeChoicePageBuilt)->Unit(benchmark::kMillisecond);
