// The landing screen built, the palette's first frame and a filter keystroke, and 100 printers
// listed in the printer modal.
//
// The palette's first frame, target 50 ms (wall, CPU beside it): 35.7 to 35.9 (33.7 to 34.1) at a
// load of 1, 39.3 to 39.9 (35.6 to 36.9) at a load of 19, 55.5 to 56.1 (36.0 to 37.6) at a load
// of 33. Found with perf there: a third of its CPU was the kernel's page faults on fresh image
// buffers of the window's size (its grab, the blur effect's source and Qt's blur passes, the
// blurred image, 5 MB each), which glibc mapped anew at every open (the allocator's mapping size
// was 4 MB); the blur itself is another third. With blocks up to 8 MB taken from the heap (the
// largest window's picture at one pixel ratio), back to back at a load of 22 to 25: 38.0 to 40.9
// (35.0 to 37.1) before, 23.1 to 24.7 (21.2 to 21.7) after; at a load of 28, 43.0 and 49.5
// before, 28.0 and 30.7 after.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "core/state/root_holders.h"
#include "features/global_search/domain/search_command.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/widgets/command_list_view.h"
#include "features/global_search/view/widgets/global_search_modal.h"
#include "features/landing/view/widgets/printer_config_modal.h"
#include "features/landing/application/printer_config_controller.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"

namespace {

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

class ListingService final : public ThermalPrinterServiceContract {
public:
    QCoro::Task<std::vector<DiscoveredPrinter>> listAvailablePrinters() override {
        std::vector<DiscoveredPrinter> printers;
        for (int i = 0; i < 100; ++i)
            printers.push_back({QStringLiteral("ipp://printer-%1").arg(i), QStringLiteral("Printer %1").arg(i), QStringLiteral("system")});
        co_return printers;
    }
    QCoro::Task<PrintResult> printReceipt(PrintableDocument) override { co_return PrintResult{}; }
    QCoro::Task<PrintResult> printViaDialog(PrintableDocument) override { co_return PrintResult{}; }
    QCoro::Task<PrintResult> testPrint() override { co_return PrintResult{}; }
    void loadConfig() override {}
    QCoro::Task<> saveConfig(PrinterConfig) override { co_return; }
    QCoro::Task<> clearConfig() override { co_return; }
    const std::optional<PrinterConfig>& config() const override { return config_; }

private:
    std::optional<PrinterConfig> config_;
};

void BM_PrinterModalLists100Printers(benchmark::State& state) {
    ManualClock clock;
    auto service = std::make_shared<ListingService>();
    for (auto _ : state) {
        PrinterConfigModal modal(service, clock);
        modal.resize(520, 800);
        modal.QWidget::show();
        while (modal.controller().state().loading) QCoreApplication::processEvents();
        benchmark::DoNotOptimize(modal.grab());
    }
}
BENCHMARK(BM_PrinterModalLists100Printers)->Unit(benchmark::kMillisecond);

std::vector<SearchCommand> allCommands() { return SearchCommandRegistry::forLocale(true, nullptr); }

void BM_PaletteFirstFrame(benchmark::State& state) {
    ManualClock clock;
    auto bloc = std::make_shared<GlobalSearchBloc>(clock);
    QWidget window;
    window.resize(1400, 900);
    window.show();
    for (auto _ : state) {
        bloc->add(GlobalSearchReset{allCommands()});
        settle();
        GlassDialogShell shell(&window, bloc, &window);
        shell.show();
        benchmark::DoNotOptimize(shell.grab());
    }
    bloc->close();
}
BENCHMARK(BM_PaletteFirstFrame)->Unit(benchmark::kMillisecond);

// A keystroke in the filter: the list filtered and the window repainted through its backing store,
// which repaints the region that changed (the card). With `wholeWindow`, a grab of the whole
// palette follows, the blurred backdrop included, which a keystroke never repaints.
void paletteKeystrokes(benchmark::State& state, bool wholeWindow) {
    ManualClock clock;
    auto bloc = std::make_shared<GlobalSearchBloc>(clock);
    QWidget window;
    window.resize(1400, 900);
    window.show();
    bloc->add(GlobalSearchReset{allCommands()});
    settle();
    GlassDialogShell shell(&window, bloc, &window);
    shell.show();
    settle();
    QLineEdit* field = shell.view()->listView()->field();
    QWidget* card = shell.findChild<QWidget*>(QStringLiteral("globalSearchCard"));
    int i = 0;
    for (auto _ : state) {
        field->setText((i++ % 2) ? QStringLiteral("go to o") : QStringLiteral("go to"));
        settle();
        if (wholeWindow) benchmark::DoNotOptimize(shell.grab());
        else benchmark::DoNotOptimize(card->grab());
    }
    bloc->close();
}

void BM_PaletteFilterKeystroke(benchmark::State& state) { paletteKeystrokes(state, false); }
void BM_PaletteFilterKeystrokeWholeWindowGrab(benchmark::State& state) { paletteKeystrokes(state, true); }
BENCHMARK(BM_PaletteFilterKeystrokeWholeWindowGrab)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaletteFilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_LandingBuilt(benchmark::State& state) {
    ManualClock clock;
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    snapshot->deviceMode = DeviceMode::store;
    for (auto _ : state) {
        QWidget host;
        auto* hooks = new ChromeHooks(&host);
        hooks->snapshot = [snapshot] { return snapshot; };
        hooks->provideOn(&host);
        auto* column = new QVBoxLayout(&host);
        LandingScreenServices services;
        services.clock = &clock;
        auto* screen = new StoreModeLandingScreen(std::move(services), &host);
        column->addWidget(screen);
        host.resize(1400, 900);
        host.show();
        benchmark::DoNotOptimize(host.grab());
    }
}
BENCHMARK(BM_LandingBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
