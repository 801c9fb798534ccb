#pragma once

class AppRouter;
class ServiceLocator;

// The pages of the four inventory routes, over the root's inventory state holder and the run's
// clock, keyboard-scanner slot and camera; nothing without the feature's registration.
void installInventoryRoutes(AppRouter* router, ServiceLocator& locator);
