#include "features/inventory/inventory_registration.h"

#include "features/inventory/view/inventory_bloc.h"
#include "core/helpers/service_locator.h"

void registerInventory(ServiceLocator& l) {
    l.registerFactory<InventoryBloc>([] { return std::make_shared<InventoryBloc>(); });
}
