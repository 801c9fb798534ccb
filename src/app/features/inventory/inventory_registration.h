#pragma once

class ServiceLocator;

// The inventory feature's rows of the registry.
void registerInventory(ServiceLocator& locator);
