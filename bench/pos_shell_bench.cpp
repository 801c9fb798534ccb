// The point-of-sale shell: one cart change on a 200-line tab among three, re-rendered by the
// tabs, the order pane or drawer total and the scanner's table, in a wide and a narrow window;
// a switch of language or theme on the live page, every text and token colour taken again in
// place without rebuilding it; and the gallery checker's picture checks on one picture of it.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "app_setup/settings/settings_scope.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/catalog_dao.h"
#include "features/point_of_sale/data/datasources/pos_locale_data_source.h"
#include "features/point_of_sale/data/repositories/pos_catalog_repository_impl.h"
#include "features/point_of_sale/view/pages/pos_shell_page.h"
#include "features/point_of_sale/view/pos_catalog_bloc.h"
#include "features/point_of_sale/view/pos_orders_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "features/point_of_sale/view/widgets/scanner_widget/scanner_overlay.h"
#include "support/gallery_check.h"
#include "support/memory_settings.h"

namespace {

struct Shell {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<CatalogDao> catalogDao;
    PosOrdersBloc orders;
    std::shared_ptr<WatchCatalogUseCase> useCase;
    std::unique_ptr<PosCatalogBloc> catalog;
    std::unique_ptr<PosScannerBloc> scanner;
    BenchSettings settings;
    std::unique_ptr<SettingsScope> window;
    PosShellPage* page = nullptr;

    Shell(int width, bool scannerView) {
        const QString path = dir.path();
        database = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
        catalogDao = std::make_shared<CatalogDao>(*database, database->clock());
        useCase = std::make_shared<WatchCatalogUseCase>(
            std::make_shared<PosCatalogRepositoryImpl>(std::make_shared<POSLocaleDataSource>(catalogDao)));
        catalog = std::make_unique<PosCatalogBloc>(useCase);
        scanner = std::make_unique<PosScannerBloc>(useCase, orders, Clock::system());
        PosShellDependencies d;
        d.orders = &orders;
        d.catalog = catalog.get();
        d.scanner = scanner.get();
        d.clock = &Clock::system();
        d.lastSequence = []() -> QCoro::Task<Result<qint64>> { co_return 0; };
        d.scannerView = [this](QWidget* parent, bool narrow) -> QWidget* {
            ScannerOverlay::Options options;
            options.clock = &Clock::system();
            return new ScannerOverlay(orders, *scanner, narrow, options, parent);
        };
        page = new PosShellPage(std::move(d));
        window = std::make_unique<SettingsScope>(settings.bloc.get(), page);
        window->resize(width, 900);
        window->show();
        settings.settle();
        orders.add(PosOrdersCreateNewOrder{});
        orders.add(PosOrdersCreateNewOrder{});
        for (int i = 1; i <= 200; ++i) {
            PosItemEntity item;
            item.id = i;
            item.name = QStringLiteral("{\"en\":\"Item %1\",\"ar\":\"صنف %1\"}").arg(i);
            item.price = *Money::parse(u"8.70");
            item.taxPercent = *Money::parse(u"15");
            orders.add(PosOrdersAddItem{item, 1});
        }
        settle();
        if (scannerView) page->toggleScanner();
        settle();
    }
    void settle() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }
};

void cartChange(benchmark::State& state) {
    Shell shell(int(state.range(0)), state.range(1) != 0);
    qint64 quantity = 2;
    for (auto _ : state) {
        shell.orders.add(PosOrdersUpdateQuantity{100, quantity++, std::nullopt});
        QCoreApplication::processEvents();
    }
    if (shell.orders.state().activeTab().lineCount() != 200) state.SkipWithError("the tab lost lines");
}

void languageSwitch(benchmark::State& state) {
    Shell shell(1400, false);
    bool arabic = false;
    for (auto _ : state) {
        arabic = !arabic;
        shell.settings.bloc->add(SettingsUpdateLocale{QLocale(arabic ? QStringLiteral("ar") : QStringLiteral("en"))});
        shell.settings.settle();
    }
    if (shell.orders.state().activeTab().lineCount() != 200) state.SkipWithError("the tab lost lines");
}

void themeSwitch(benchmark::State& state) {
    Shell shell(1400, false);
    bool dark = false;
    for (auto _ : state) {
        dark = !dark;
        shell.settings.bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(dark ? ThemeMode::dark : ThemeMode::light)});
        shell.settings.settle();
    }
}

// The checks on the picture (blank or mid-transition, glyphs cut at their box, the other
// language's script, light islands, missing glyphs), in dark Arabic, the grab left out.
void pictureChecks(benchmark::State& state) {
    Shell shell(1400, false);
    shell.settings.bloc->add(SettingsUpdateLocale{QLocale(QStringLiteral("ar"))});
    shell.settings.bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(ThemeMode::dark)});
    shell.settings.settle();
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
    const QImage picture = shell.window->grab().toImage();
    const test_support::PictureCase dark{.arabic = true, .dark = true, .dataTexts = {}};
    for (auto _ : state) benchmark::DoNotOptimize(test_support::pictureProblems(*shell.window, picture, dark));
}

}  // namespace

BENCHMARK(pictureChecks)->Unit(benchmark::kMillisecond);
BENCHMARK(languageSwitch)->Unit(benchmark::kMillisecond);
BENCHMARK(themeSwitch)->Unit(benchmark::kMillisecond);
// Wide and narrow, with the catalog (0) or the scanner's table (1) beside the cart.
BENCHMARK(cartChange)->Args({1400, 0})->Args({800, 0})->Args({1400, 1})->Args({800, 1})->Unit(benchmark::kMillisecond);
