#pragma once

class ServiceLocator;

// The delivery feature's rows of the registry, all lazy singletons.
void registerOrdersDelivery(ServiceLocator& locator);
