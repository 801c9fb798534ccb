/*
 * Sets up printing and the card terminal in three steps that the caller runs separately. The
 * static receipt printing and the printer service resolve the same PrinterConfigDatasource row, so
 * both work from one saved choice.
 */
#include "features/point_of_sale/pos_printing_registration.h"

#include "core/cache/preferences_store.h"
#include "core/helpers/clock.h"
#include "core/services/printing/print_platform.h"
#include "core/services/printing/thermal_print_service.h"
#include "ui_kit/layout/device_type_detector.h"
#include "features/point_of_sale/data/services/near_pay_service_impl.h"
#include "features/point_of_sale/data/services/thermal_printer_service_impl.h"
#include "features/point_of_sale/view/near_pay_bloc.h"
#include "core/helpers/service_locator.h"

namespace pos_printing_registration {

void registerPrinterConfig(ServiceLocator& l) {
    l.registerLazySingleton<PrinterConfigDatasource>(
        [&l] { return std::make_shared<PrinterConfigDatasource>(l.get<PreferencesStore>()); });
}

void configurePrinting(ServiceLocator& l) {
    // Looked up at each call, so the datasource row need only exist by the first print; the
    // locator must outlive this static.
    ThermalPrintService::configSource = [&l] { return l.get<PrinterConfigDatasource>(); };
    // An already registered detector is kept. A new one detects the form factor before it is
    // registered, so no lookup sees it undetected.
    if (!l.isRegistered<DeviceTypeDetector>()) {
        auto detector = std::make_shared<DeviceTypeDetector>();
        detector->detectFormFactor();
        l.registerSingleton<DeviceTypeDetector>(std::move(detector));
    }
}

void registerPrinterService(ServiceLocator& l) {
    l.registerLazySingleton<ThermalPrinterServiceContract>(
        [&l] {
            return std::make_shared<ThermalPrinterServiceImpl>(l.get<PrinterConfigDatasource>(),
                                                               std::make_shared<QtPrintPlatform>(), *l.get<Clock>());
        });
    l.registerLazySingleton<NearPayServiceContract>([] { return std::make_shared<NearPayServiceImpl>(); });
    // The order state holder is passed as a raw pointer, so it must outlive this one.
    l.registerLazySingleton<NearPayBloc>([&l] {
        return std::make_shared<NearPayBloc>(l.get<NearPayServiceContract>(), l.get<PosOrdersBloc>().get(), *l.get<Clock>());
    });
}

}  // namespace pos_printing_registration
