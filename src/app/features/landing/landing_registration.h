#pragma once

#include <functional>

class RootHolders;
class ServiceLocator;

// What the landing screen starts in other features, given by the composition root: for a root,
// the reset of its tasks before the tasks module opens.
struct LandingLinks {
    std::function<std::function<void()>(RootHolders& holders)> resetTasks;
};

// The landing feature's rows of the registry and its route.
void registerLanding(ServiceLocator& locator, LandingLinks links = {});
