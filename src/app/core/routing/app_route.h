#pragma once

#include <QString>
#include <array>
#include <optional>

// Every screen's named route, in declaration order.
enum class AppRoute {
    splash,
    logIn,
    resetPassword,
    modeChoice,
    deviceSetup,
    landing,
    attendance,
    orders,
    inventory,
    inventoryAddProduct,
    inventoryAddScanner,
    inventoryScanner,
    layoutShowcase,
    posLanding,
    customersPage,
    posOrderHistory,
    posOrderDetails,
    posCameraScanner,
    adminPanel,
    tasksLanding,
    taskDetails,
    ordersDelivery,
    ordersDeliveryScan,
    ordersDeliveryDetails,
    ordersDeliveryOnSite,
    ordersDeliverySubOrderAssign,
    ordersDeliveryWallet,
    ordersDeliveryWalletTransfer,
    designSystem,
};

inline constexpr int kAppRouteCount = 29;

// A route's place in the tree and its flags; paths are built from these.
struct RouteMeta {
    const char* segment;
    std::optional<AppRoute> parent;
    bool isPublic;
    bool requiresMode;
};

// The navigation helpers of a route (the path operations; pushing and going live on the router).
namespace AppRouteNavigation {

const RouteMeta& meta(AppRoute route);
inline bool isPublic(AppRoute route) { return meta(route).isPublic; }
inline bool requiresMode(AppRoute route) { return meta(route).requiresMode; }
// "/" and the segments from the top-level ancestor down.
QString resolvePath(AppRoute route);
// "/" + segment for a top-level route, the bare segment for a child.
QString goRoutePath(AppRoute route);
// The first route, in declaration order, whose full path is the location's path (the query
// is not part of it); nothing when none is.
std::optional<AppRoute> routeOf(const QString& location);
// The start and sign-in screens, which a ready session leaves for the landing screen.
bool bouncesToLandingWhenReady(AppRoute route);
// "AppRoute.orders".
QString describe(AppRoute route);
const std::array<AppRoute, kAppRouteCount>& all();

}  // namespace AppRouteNavigation
