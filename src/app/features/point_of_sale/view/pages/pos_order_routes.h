#pragma once

class AppRouter;
class ServiceLocator;

// The screens of the order history and order details routes, over the registry's order store.
void installPosOrderRoutes(AppRouter* router, ServiceLocator& locator);
