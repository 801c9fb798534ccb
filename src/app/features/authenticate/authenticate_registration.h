#pragma once

class ServiceLocator;

// The sign-in rows of the service registry: the data source, the two repositories, the nine use
// cases, the biometric service and the one AuthBloc of the run.
void registerAuthenticate(ServiceLocator& locator);
