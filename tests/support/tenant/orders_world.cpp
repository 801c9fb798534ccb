#include "support/tenant/orders_world.h"

OrdersWorld::OrdersWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> OrdersWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
