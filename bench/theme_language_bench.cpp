// Switching the language of a window of 500 widgets: direction, fonts and texts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app_setup/settings/settings_scope.h"
#include "support/memory_settings.h"
#include "app_setup/settings/settings_bloc.h"
#include "app_setup/settings/locale_repository.h"
#include "app_setup/settings/theme_repository.h"
#include "ui_kit/widgets/context_extension.h"

#include <QCoroTask>

namespace {

// Fills a page with 250 labels and 250 buttons under a SettingsScope, then times locale updates
// sent through the settings bloc until they settle. The scope's localeChanged signal runs a
// handler that sets each label's text, so the translation lookups are part of the figure.
void BM_LanguageSwitch500Widgets(benchmark::State& state) {
    BenchSettings settings;
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    QList<QLabel*> labels;
    for (int i = 0; i < 500; ++i) {
        if (i % 2) {
            grid->addWidget(new QPushButton(QStringLiteral("Save")), i / 20, i % 20);
        } else {
            // Labels start empty; the localeChanged handler gives them their text.
            labels << new QLabel;
            grid->addWidget(labels.back(), i / 20, i % 20);
        }
    }
    SettingsScope scope(settings.bloc.get(), page);
    QObject::connect(&scope, &SettingsScope::localeChanged, &scope, [&] {
        for (QLabel* label : labels) label->setText(ctx::tr2(label, QStringLiteral("Orders"), QStringLiteral("الطلبات")));
    });
    scope.resize(1400, 950);
    scope.show();
    // Settled before the loop, so that the first show is not charged to the first round.
    settings.settle();
    bool arabic = false;
    for (auto _ : state) {
        // The two languages take turns, so consecutive rounds always ask for a different one.
        arabic = !arabic;
        settings.bloc->add(SettingsUpdateLocale{QLocale(arabic ? QStringLiteral("ar") : QStringLiteral("en"))});
        settings.settle();
    }
}
BENCHMARK(BM_LanguageSwitch500Widgets)->Unit(benchmark::kMillisecond);
}  // namespace
