// The device setup wizard: a page of 15 locations decoded and shown, the location step rebuilt
// with 500 loaded locations, and the device-name clash test over 1,000 registered devices.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

#include "features/location/data/models/location_response.h"
#include "features/location/api/select_location_entity.h"
#include "features/location/api/setup_records.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "ui_kit/widgets/inputs/text_controller.h"

namespace {

// The id fills the texts, so id 3 gives "Branch 3" and code "B3". The pagination numbers are fixed
// and don't follow `count`: with 15 locations they describe a first page of 15 out of 40.
QByteArray locationsAnswer(int count) {
    QJsonArray items;
    for (int id = 1; id <= count; ++id)
        items.append(QJsonObject{{"id", id},
                                 {"name", QJsonObject{{"en", QStringLiteral("Branch %1").arg(id)},
                                                      {"ar", QStringLiteral("فرع %1").arg(id)}}},
                                 {"code", QStringLiteral("B%1").arg(id)}});
    return QJsonDocument(QJsonObject{{"status", "success"},
                                     {"message", QJsonObject{{"en", "ok"}}},
                                     {"locations", items},
                                     {"pagination", QJsonObject{{"total", 40}, {"per_page", 15}, {"current_page", 1}}}})
        .toJson(QJsonDocument::Compact);
}

// A window holding the step, sized like a wide setup page's content card.
struct Stage {
    QWidget window;
    // Declared after `window` because its initializer takes the window's address; the window then
    // owns the layout.
    QVBoxLayout* layout = new QVBoxLayout(&window);
    TextController search;
    // The first show and its events are dealt with here, so a Stage made before the timing loop
    // keeps that cost out of the figures.
    Stage() {
        window.resize(1040, 800);
        window.show();
        QApplication::processEvents();
    }
    // Swaps in a new step and paints it before returning. No event loop runs between rounds, so
    // nothing here may be left to a posted event.
    void show(const QList<SetupLocation>& locations) {
        auto* step = new LocationPickStep(locations, QStringLiteral("7"), {}, QStringLiteral("Acme"), &search, false,
                                          false, std::nullopt, [] {}, [] {}, int(locations.size()) + 10, &window);
        // takeAt() hands over the layout item but not its widget, so both are deleted, the widget
        // first because it is reached through the item. On the first call the layout is empty and
        // the loop does nothing.
        while (QLayoutItem* old = layout->takeAt(0)) {
            delete old->widget();
            delete old;
        }
        layout->addWidget(step);
        // A child added to a window that is already visible stays hidden until it is shown.
        step->show();
        // Places the step now instead of at the next layout event; repaint() then draws at once,
        // where update() would only queue a paint.
        window.layout()->activate();
        window.repaint();
    }
};

void BM_LocationPageDecodedAndShown(benchmark::State& state) {
    const QByteArray body = locationsAnswer(15);
    Stage stage;
    for (auto _ : state) {
        const LocationResponse response = LocationResponse::fromJson(QJsonDocument::fromJson(body).object());
        QList<SetupLocation> records;
        for (const location_models::Location& item : response.locations)
            records.append(toSetupLocation(SelectLocationEntity::fromLocationResponse(item), QStringLiteral("en")));
        stage.show(records);
    }
}
BENCHMARK(BM_LocationPageDecodedAndShown)->Unit(benchmark::kMillisecond)->UseRealTime();

// The records are made once, ahead of the loop, so a round covers only building the new step,
// deleting the previous one, layout and painting.
void BM_LocationStepRebuiltWith500(benchmark::State& state) {
    QList<SetupLocation> records;
    for (int id = 1; id <= 500; ++id)
        records.append(SetupLocation{QString::number(id), QStringLiteral("Branch %1").arg(id), QStringLiteral("Code: B%1").arg(id)});
    Stage stage;
    for (auto _ : state) stage.show(records);
    state.counters["locations"] = double(records.size());
}
BENCHMARK(BM_LocationStepRebuiltWith500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DeviceNameDuplicateOver1000(benchmark::State& state) {
    QList<SetupDevice> devices;
    for (int i = 0; i < 1000; ++i) devices.append(SetupDevice{QString::number(i), QStringLiteral("Till %1").arg(i)});
    // Without its outer spaces this is 8 characters, like "Till 100" to "Till 999", 900 of the
    // 1,000 names. The X keeps it from equalling any of them, so no match can end the search
    // early.
    const QString typed = QStringLiteral("  TILL 99X ");  // the length of most names: each is compared
    for (auto _ : state) benchmark::DoNotOptimize(isDeviceNameDuplicate(typed, devices, std::nullopt, false));
}
BENCHMARK(BM_DeviceNameDuplicateOver1000)->Unit(benchmark::kMicrosecond);

}  // namespace
