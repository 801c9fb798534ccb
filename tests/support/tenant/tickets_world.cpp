#include "support/tenant/tickets_world.h"

TicketsWorld::TicketsWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> TicketsWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
