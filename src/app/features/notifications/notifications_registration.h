#pragma once

class ServiceLocator;

// The notifications feature's rows of the registry.
void registerNotifications(ServiceLocator& locator);
