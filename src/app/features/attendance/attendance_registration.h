#pragma once

class ServiceLocator;
struct RouteContext;

// The attendance feature's rows of the registry and its route.
void registerAttendance(ServiceLocator& locator);

// The attendance page over the root's state holder and the registry's one token service.
void installAttendanceRoutes(const RouteContext& context, ServiceLocator& locator);
