#pragma once

class ServiceLocator;

// The landing feature's rows of the registry.
void registerLanding(ServiceLocator& locator);
