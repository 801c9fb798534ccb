#pragma once

class ServiceLocator;

// The orders management feature's rows of the registry.
void registerOrdersManagement(ServiceLocator& locator);
