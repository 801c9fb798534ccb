#pragma once

class ServiceLocator;

// The registry rows of what the point of sale's screens are handed: the open-session reader, the
// order counter, the data reload, the close-session and reprint use cases, and the routes'
// services over them and the run's state holders.
namespace pos_routes_registration {
void registerAll(ServiceLocator& locator);
}
