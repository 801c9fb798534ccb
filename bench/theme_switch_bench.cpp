// A theme switch re-styling a window of 500 widgets.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app_setup/settings/settings_scope.h"
#include "support/memory_settings.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/locale_repository.h"
#include "app_setup/settings/theme_repository.h"

#include <QCoroTask>

namespace {

// Builds a page of 500 mixed widgets, shows it in a SettingsScope and times switches between the
// dark and light theme. Each switch goes in as an event to the settings bloc, and settle then lets
// its effects reach the widgets.
QWidget* fiveHundredWidgets() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    for (int i = 0; i < 500; ++i) {
        QWidget* w = nullptr;
        // The remainder gives 125 of each kind, spread over 25 rows of 20, so the cost covers four
        // widget classes.
        switch (i % 4) {
        case 0: w = new QLabel(QStringLiteral("Label %1").arg(i)); break;
        case 1: w = new QPushButton(QStringLiteral("Button %1").arg(i)); break;
        case 2: w = new QLineEdit(QStringLiteral("Field %1").arg(i)); break;
        default: w = new QCheckBox(QStringLiteral("Check %1").arg(i)); break;
        }
        grid->addWidget(w, i / 20, i % 20);
    }
    return page;
}

void BM_ThemeSwitch500Widgets(benchmark::State& state) {
    BenchSettings settings;
    SettingsScope scope(settings.bloc.get(), fiveHundredWidgets());
    scope.resize(1400, 950);
    scope.show();
    // Finishes the first show and styling before timing begins.
    settings.settle();
    bool dark = false;
    for (auto _ : state) {
        // Flipped first, so consecutive rounds always ask for different modes.
        dark = !dark;
        settings.bloc->add(SettingsUpdateTheme{AppTheme::defaults().copyWith(dark ? ThemeMode::dark : ThemeMode::light)});
        settings.settle();  // the re-polish and repaint of every widget
    }
}
BENCHMARK(BM_ThemeSwitch500Widgets)->Unit(benchmark::kMillisecond);
}  // namespace
