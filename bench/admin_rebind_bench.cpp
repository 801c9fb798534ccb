// The rebind wizard's location step over 300 loaded locations, rebuilt.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QVBoxLayout>

#include "core/helpers/clock.h"
#include "features/location/application/rename_device_use_case.h"
#include "features/admin/view/widgets/rebind/location_rebind_wizard.h"
#include "features/location/application/check_device_name_use_case.h"
#include "features/location/application/get_devices_usecase.h"
#include "features/location/application/get_location_list_use_case.h"
#include "features/location/application/set_location_use_case.h"
#include "features/location/view/location_binding_bloc.h"
#include "features/location/view/widgets/setup/steps/location_pick_step.h"
#include "features/location/view/widgets/setup/steps/setup_step_views_impl.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/theme/kit_theme_holder.h"
#include "ui_kit/widgets/kit_caches.h"

namespace {

// 300 locations in one page; nothing else is asked here.
class ThreeHundredLocations final : public LocationRepository {
public:
    // The page request and the search text are ignored, so the first answer already holds all 300
    // items. For id 7 the item is named "Branch 7" with the code "B7".
    QCoro::Task<Result<Paginated<SelectLocationEntity>>> getLocationList(PageRequest, QString) override {
        Paginated<SelectLocationEntity> page;
        for (int id = 1; id <= 300; ++id)
            page.items.append(SelectLocationEntity{id, {{QStringLiteral("en"), QStringLiteral("Branch %1").arg(id)}},
                                                   QStringLiteral("B%1").arg(id)});
        co_return page;
    }
    QCoro::Task<Result<Paginated<Device>>> getLocationDevices(PageRequest, std::optional<QString>, int, QString) override {
        co_return Paginated<Device>{};
    }
    // Binding a location is refused with a failure; the benchmark stops at choosing one and never
    // gets this far.
    QCoro::Task<Result<LocationSetResponse>> setLocation(SetLocationParams) override {
        co_return std::unexpected(Failure::of(QStringLiteral("no"), QStringLiteral("no")));
    }
    QCoro::Task<Result<ApiResponse>> checkDeviceName(CheckDeviceNameParams) override { co_return ApiResponse{}; }
    QCoro::Task<Result<RenameDeviceResponse>> renameDevice(QString) override { co_return RenameDeviceResponse{}; }
};

void BM_RebindLocationStepWith300Locations(benchmark::State& state) {
    QWidget window;
    KitThemeHolder holder;
    KitCaches caches;  // the window root's, as the program has
    holder.provideOn(&window);
    caches.provideOn(&window);
    auto repository = std::make_shared<ThreeHundredLocations>();
    // One repository object stands behind all five use cases, so everything the bloc asks is
    // answered in memory.
    auto bloc = std::make_shared<LocationBindingBloc>(
        LocationBindingBloc::UseCases{std::make_shared<GetLocationListUseCase>(repository),
                                      std::make_shared<GetDevicesUsecase>(repository),
                                      std::make_shared<SetLocationUseCase>(repository),
                                      std::make_shared<RenameDeviceUseCase>(repository),
                                      std::make_shared<CheckDeviceNameUseCase>(repository)},
        LocationBindingBloc::Session{}, Clock::system());
    auto* column = new QVBoxLayout(&window);
    // The lambda hands out the same bloc that the benchmark feeds below and keeps a share in it,
    // so the wizard sees the tenant and user type selected from outside.
    auto* wizard = new LocationRebindWizard({}, Clock::system(), AdminPanelServices{{}, [bloc] { return bloc; }, std::make_shared<SetupStepViewsImpl>(), {}});
    column->addWidget(wizard);
    window.resize(1400, 950);
    window.show();
    QCoreApplication::processEvents();
    TenantEntity acme;
    acme.id = QStringLiteral("acme");
    // Events are handled by the bloc later, not inside add(), so the loop below spins until both
    // choices show in the state. The user type chosen is false, so its test there asks whether a
    // choice was made, not whether it is true.
    bloc->add(LocationBindingTenantSelected{acme});
    bloc->add(LocationBindingUserTypeSelected{false});
    while (!bloc->state().selection.tenant || !bloc->state().selection.isPersonalDevice) QCoreApplication::processEvents();
    // Two moves forward from the first step lead to "step-2", the location step, which is the key
    // checked after the timed loop. The wait that follows keeps a partly loaded list out of the
    // measurement.
    wizard->next();
    wizard->next();
    while (bloc->state().locations.list.itemsOrEmpty().size() < 300) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Back to the setup type and forward again: the location step is made anew over the loaded list.
    for (auto _ : state) {
        // Going back, and the events it leaves, are off the clock. What is timed is the forward
        // move that builds the location step and the grab that lays it out and paints it.
        state.PauseTiming();
        wizard->back();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        wizard->next();
        wizard->grab();
    }
    // Each pass goes one step back and one forward, so the wizard must end where it began.
    // Checking once after the loop is enough to show that the steps measured were the intended
    // ones.
    if (wizard->bodyKey() != QStringLiteral("step-2")) state.SkipWithError("not on the location step");
    // The wizard is deleted before its bloc is closed, and while the caches and theme holder still
    // exist; as a child of the window it would otherwise outlive them, the window being declared
    // first.
    delete wizard;
    bloc->close();
}
BENCHMARK(BM_RebindLocationStepWith300Locations)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The location step's own view over 300 locations, for comparison.
void BM_LocationPickStepWith300Locations(benchmark::State& state) {
    QWidget window;
    KitThemeHolder holder;
    KitCaches caches;  // the window root's, as the program has
    holder.provideOn(&window);
    caches.provideOn(&window);
    auto* column = new QVBoxLayout(&window);
    window.resize(1400, 950);
    window.show();
    // The rows are prepared once, outside the timing, in the form the step takes: for id 7 the id
    // "7", the name "Branch 7" and the text "Code: B7".
    QList<SetupLocation> locations;
    for (int id = 1; id <= 300; ++id)
        locations.append(SetupLocation{QString::number(id), QStringLiteral("Branch %1").arg(id), QStringLiteral("Code: B%1").arg(id)});
    // The step receives a pointer to this controller, so it is declared outside the loop and
    // outlives every step made there.
    TextController search;
    for (auto _ : state) {
        // No wizard or bloc takes part here: the step gets its list directly, so the difference
        // from the benchmark above is the cost of what surrounds the view.
        auto* step = new LocationPickStep(locations, std::nullopt, {}, QStringLiteral("Acme"), &search, false, false,
                                          std::nullopt, {}, {}, 300, &window);
        column->addWidget(step);
        step->grab();
        state.PauseTiming();
        // Deleting the step also takes it out of the column, so each pass lays out a single step.
        // It happens while timing is paused, which leaves destruction out of the figure.
        delete step;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LocationPickStepWith300Locations)->Unit(benchmark::kMillisecond);

}  // namespace
