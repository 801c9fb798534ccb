#include "support/tenant/notifications_world.h"

NotificationsWorld::NotificationsWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> NotificationsWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
