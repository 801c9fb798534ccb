// The gallery checker's picture checks (blank or mid-transition, glyphs cut at their box, the
// other language's script, light islands in dark, missing glyphs) on one point-of-sale picture
// in dark Arabic, the grab of the picture left out.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "app_setup/settings/settings_scope.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "support/gallery_check.h"
#include "support/memory_settings.h"

namespace {

void pictureChecks(benchmark::State& state) {
    BenchSettings settings;
    PosOrdersBloc orders;
    PosShellDependencies d;
    d.orders = &orders;
    d.lastSequence = []() -> QCoro::Task<qint64> { co_return 0; };
    SettingsScope scope(settings.bloc.get(), new PosShellPage(std::move(d)));
    scope.resize(1400, 900);
    scope.show();
    settings.bloc->add(SettingsUpdateLocale{QLocale(QStringLiteral("ar"))});
    settings.bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
    settings.settle();
    orders.add(PosOrdersCreateNewOrder{});
    for (int i = 1; i <= 30; ++i) {
        PosItemEntity item;
        item.id = i;
        item.name = QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(i);
        item.price = *Money::parse(u"8.70");
        orders.add(PosOrdersAddItem{item, 1});
    }
    for (int i = 0; i < 6; ++i) QCoreApplication::processEvents();
    const QImage picture = scope.grab().toImage();
    const test_support::PictureCase dark{.arabic = true, .dark = true, .dataTexts = {}};
    for (auto _ : state) benchmark::DoNotOptimize(test_support::pictureProblems(scope, picture, dark));
}

}  // namespace

BENCHMARK(pictureChecks)->Unit(benchmark::kMillisecond);
