#pragma once

class ServiceLocator;

// The location feature's rows of the registry.
void registerLocation(ServiceLocator& locator);
