#include "support/tenant/delivery_world.h"

DeliveryWorld::DeliveryWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> DeliveryWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
