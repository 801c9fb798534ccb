#pragma once

#include <functional>

class AppRouter;
class QWidget;
struct RouteMatch;
class Clock;
class ServiceLocator;

// The task management feature's rows of the registry: the remote source, the repository, the
// eight use cases, the view closer and the state holder's factory (the root keeps one).
void registerTaskManagement(ServiceLocator& locator);

// The tasks page and the full details page on their routes, over the root's tasks state holder.
// Without the holder (a build without the feature) a route shows the fallback's page.
void installTaskRoutes(AppRouter* router, Clock& clock, std::function<QWidget*(const RouteMatch&)> fallback);
