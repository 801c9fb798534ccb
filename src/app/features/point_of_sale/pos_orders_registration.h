#pragma once

class ServiceLocator;

// The registry rows of the point of sale's order store: the outbox writer, the customer search,
// the order data source and repository and the create-order use case.
namespace pos_orders_registration {
void registerAll(ServiceLocator& locator);
}
