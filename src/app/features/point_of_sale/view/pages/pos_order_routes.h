#pragma once

#include <memory>

class AppRouter;
struct PosRouteServices;

// The screens of the order history and order details routes, over the order store's use cases.
void installPosOrderRoutes(AppRouter* router, std::shared_ptr<const PosRouteServices> services);
