#pragma once

class ServiceLocator;

// The task management feature's rows of the registry: the remote source, the repository, the
// eight use cases, the view closer and the state holder's factory (the root keeps one), and its two routes.
void registerTaskManagement(ServiceLocator& locator);

