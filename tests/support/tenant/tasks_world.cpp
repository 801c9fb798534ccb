#include "support/tenant/tasks_world.h"

TasksWorld::TasksWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> TasksWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
