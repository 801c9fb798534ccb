#pragma once

class AppRouter;
class ServiceLocator;

// The pages of the delivery routes over the one delivery state holder, the run's clock, the
// attendance dialog and the camera; nothing without the feature's registration.
void installDeliveryRoutes(AppRouter* router, ServiceLocator& locator);
