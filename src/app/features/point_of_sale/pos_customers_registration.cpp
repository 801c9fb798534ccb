/*
 * Registers the customer use case and the two state holders as factories that resolve their
 * dependencies from the locator when run.
 */
#include "features/point_of_sale/pos_customers_registration.h"

#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "features/point_of_sale/view/pos_scanner_bloc.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"

namespace pos_customers_registration {

void registerAll(ServiceLocator& l) {
    l.registerLazySingleton<PosCustomerUseCase>(
        [&l] { return std::make_shared<PosCustomerUseCase>(l.get<PosCustomerRepository>()); });
    l.registerLazySingleton<PosCustomersBloc>(
        [&l] { return std::make_shared<PosCustomersBloc>(l.get<PosCustomerUseCase>(), *l.get<Clock>()); });
    // The order state holder and the clock are passed by reference: the scanner does not own them
    // and relies on the locator keeping them.
    l.registerLazySingleton<PosScannerBloc>([&l] {
        return std::make_shared<PosScannerBloc>(l.get<WatchCatalogUseCase>(), *l.get<PosOrdersBloc>(), *l.get<Clock>());
    });
}

}  // namespace pos_customers_registration
