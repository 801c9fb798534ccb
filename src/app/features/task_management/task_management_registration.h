#pragma once

class ServiceLocator;

// The task management feature's rows of the registry.
void registerTaskManagement(ServiceLocator& locator);
