#pragma once

class ServiceLocator;

// The global search feature's rows of the registry.
void registerGlobalSearch(ServiceLocator& locator);
