// A 500-option select panel filtering one keystroke.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QWidget>

#include "core/dynamic_form/widgets/filter_fields/filter_select_field.h"
#include "ui_kit/widgets/inputs/bare_line_edit.h"
#include "ui_kit/widgets/search/app_search_bar.h"

namespace {

// Times one search keystroke in an open select panel, from the changed text to the new list of
// options. The panel is opened and its events handled before the search field is fetched.
void BM_FilterAKeystrokeIn500Options(benchmark::State& bench) {
    DynamicFilterField field;
    field.key = QStringLiteral("location");
    field.multiple = true;
    for (int i = 0; i < 500; ++i)
        field.options.append(DynamicFilterOption{QJsonValue(i), QStringLiteral("Store %1").arg(i),
                                                 QStringLiteral("متجر %1").arg(i), std::nullopt});
    QWidget window;
    window.resize(800, 900);
    auto* select = new FilterSelectField(field, field.options, QJsonValue(), {}, &window);
    select->setGeometry(20, 20, 300, 48);
    window.show();
    select->toggleOpen();
    QApplication::processEvents();
    BareLineEdit* box = select->panel()->searchBar()->field();
    bool flip = false;
    for (auto _ : bench) {
        // The two texts alternate so that every pass has a new search; leaving case aside, 111
        // English labels start with each (1 + 10 + 100).
        box->setText(flip ? QStringLiteral("store 4") : QStringLiteral("store 1"));
        // QLineEdit emits textEdited only for a user's typing, not for setText(), so the keystroke
        // is signalled by hand.
        Q_EMIT box->textEdited(box->text());
        flip = !flip;
        benchmark::DoNotOptimize(select->listedOptions().size());
    }
}
BENCHMARK(BM_FilterAKeystrokeIn500Options)->Unit(benchmark::kMillisecond);

}  // namespace
