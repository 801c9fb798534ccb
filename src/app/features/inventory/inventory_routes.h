#pragma once

class ServiceLocator;
struct RouteContext;

// The pages of the four inventory routes, over the root's inventory state holder and the run's
// clock, keyboard-scanner slot and camera.
void installInventoryRoutes(const RouteContext& context, ServiceLocator& locator);
