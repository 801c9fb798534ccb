#pragma once

class ServiceLocator;

// The registry rows of the point-of-sale carts and catalog: the cart and catalog state holders
// (one each for the run) and the catalog's use case, repository and local data source.
namespace pos_carts_registration {
void registerAll(ServiceLocator& locator);
}
