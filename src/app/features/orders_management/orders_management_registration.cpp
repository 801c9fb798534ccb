#include "features/orders_management/orders_management_registration.h"

#include "features/orders_management/view/orders_bloc.h"
#include "core/helpers/service_locator.h"

void registerOrdersManagement(ServiceLocator& l) {
    // A new state holder for every orders page.
    l.registerFactory<OrdersBloc>([] { return std::make_shared<OrdersBloc>(); });
}
