#pragma once

class AppRouter;
class ServiceLocator;

// The pages of the delivery routes over the one delivery state holder, the run's clock, the
// attendance dialog, the camera and the detail pages' services; a registry row missing fails
// here, naming its type.
void installDeliveryRoutes(AppRouter* router, ServiceLocator& locator);
