#include "support/tenant/attendance_world.h"

AttendanceWorld::AttendanceWorld(const TenantContext& context) : TenantModule(context) {}

std::optional<TenantModule::Response> AttendanceWorld::answer(const Request& request, const TenantCaller& caller) {
    (void)request;
    (void)caller;
    return std::nullopt;
}
