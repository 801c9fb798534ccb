#include "support/tenant/inventory_world.h"

InventoryWorld::InventoryWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> InventoryWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
