#pragma once

class ServiceLocator;

// The registry rows of the point of sale's customer use case, its customers state holder and
// the scanner state holder: lazy singletons, built at their first lookup, kept for the run.
namespace pos_customers_registration {
void registerAll(ServiceLocator& locator);
}
