/*
 * Keeps the table of routes and derives the paths from it in both directions. A route's enum value
 * is its index in the table, and its parent links lead up to a top-level route, which is how
 * resolvePath gets a full path. routeOf goes the other way through a map built from those same
 * paths. The tables are function-local statics, filled on first use and constant afterwards.
 */
#include "core/routing/app_route.h"

#include <QHash>
#include <QStringList>
#include <QRegularExpression>

namespace AppRouteNavigation {

namespace {

using R = AppRoute;

// Pairs the member name that describe() prints with the data used for paths.
struct Row {
    const char* name;
    RouteMeta meta;
};

// In declaration order.
const std::array<Row, kAppRouteCount>& table() {
    // Rows are found by enum value alone, so their order must equal the order of the AppRoute
    // members; a swapped row would silently give two routes each other's path and name.
    static const std::array<Row, kAppRouteCount> rows = {{
        {"splash", {"splash", std::nullopt, false, true}},
        {"logIn", {"login", std::nullopt, true, true}},
        {"resetPassword", {"reset-password", std::nullopt, true, false}},
        {"modeChoice", {"mode-choice", std::nullopt, false, false}},
        {"deviceSetup", {"setup", std::nullopt, false, false}},
        {"landing", {"landing", std::nullopt, false, true}},
        {"attendance", {"attendance", R::landing, false, true}},
        {"orders", {"orders", R::landing, false, true}},
        {"inventory", {"inventory", R::landing, false, true}},
        {"inventoryAddProduct", {"add-product", R::inventory, false, true}},
        {"inventoryAddScanner", {"add-scanner", R::inventoryAddProduct, false, true}},
        {"inventoryScanner", {"scanner", R::inventory, false, true}},
        {"layoutShowcase", {"layout-showcase", R::landing, false, true}},
        {"posLanding", {"pos-landing", R::landing, false, true}},
        {"customersPage", {"customers-page", R::posLanding, false, true}},
        {"posOrderHistory", {"pos-order-history", R::posLanding, false, true}},
        {"posOrderDetails", {"pos-order-details", R::posLanding, false, true}},
        {"posCameraScanner", {"pos-camera-scanner", R::posLanding, false, true}},
        {"adminPanel", {"admin", std::nullopt, false, true}},
        {"tasksLanding", {"tasks-landing", R::landing, false, true}},
        {"taskDetails", {"customers-page", R::tasksLanding, false, true}},
        {"ordersDelivery", {"orders-delivery", R::landing, false, true}},
        {"ordersDeliveryScan", {"scan", R::ordersDelivery, false, true}},
        {"ordersDeliveryDetails", {"details", R::ordersDelivery, false, true}},
        {"ordersDeliveryOnSite", {"on-site", R::ordersDelivery, false, true}},
        {"ordersDeliverySubOrderAssign", {"sub-order-assign", R::ordersDelivery, false, true}},
        {"ordersDeliveryWallet", {"wallet", R::ordersDelivery, false, true}},
        {"ordersDeliveryWalletTransfer", {"wallet-transfer", R::ordersDeliveryWallet, false, true}},
        {"designSystem", {"design-system", R::landing, false, true}},
    }};
    return rows;
}

QString buildPath(AppRoute route) {
    QStringList segments;
    // Walks from the route up to its top-level ancestor and puts each segment in front.
    // inventoryAddScanner collects add-scanner, add-product, inventory and landing, giving
    // "/landing/inventory/add-product/add-scanner". The parent links must not form a loop, or this
    // would not end.
    for (std::optional<AppRoute> r = route; r; r = meta(*r).parent)
        segments.prepend(QString::fromLatin1(meta(*r).segment));
    return QStringLiteral("/") + segments.join(QLatin1Char('/'));
}

const QHash<QString, AppRoute>& byPath() {
    static const QHash<QString, AppRoute> paths = [] {
        QHash<QString, AppRoute> map;
        // If two routes had the same path, the one declared first would keep it. Equal segments
        // alone do not clash: customersPage and taskDetails both use "customers-page" but have
        // different parents.
        for (AppRoute route : all())
            if (!map.contains(resolvePath(route))) map.insert(resolvePath(route), route);
        return map;
    }();
    return paths;
}

}  // namespace

const std::array<AppRoute, kAppRouteCount>& all() {
    static const std::array<AppRoute, kAppRouteCount> routes = [] {
        std::array<AppRoute, kAppRouteCount> list{};
        // The cast needs the members to be numbered from 0 to kAppRouteCount - 1 without gaps.
        for (int i = 0; i < kAppRouteCount; ++i) list[i] = static_cast<AppRoute>(i);
        return list;
    }();
    return routes;
}

const RouteMeta& meta(AppRoute route) { return table()[static_cast<int>(route)].meta; }

QString resolvePath(AppRoute route) {
    // All paths are built together on the first call, so later calls only index the array.
    static const std::array<QString, kAppRouteCount> paths = [] {
        std::array<QString, kAppRouteCount> list;
        for (int i = 0; i < kAppRouteCount; ++i) list[i] = buildPath(static_cast<AppRoute>(i));
        return list;
    }();
    return paths[static_cast<int>(route)];
}

QString goRoutePath(AppRoute route) {
    const RouteMeta& m = meta(route);
    const QString segment = QString::fromLatin1(m.segment);
    // A child route gives its bare segment, relative to its parent, and a top-level one gets a
    // slash: "inventory", but "/login".
    return m.parent ? segment : QStringLiteral("/") + segment;
}

std::optional<AppRoute> routeOf(const QString& location) {
    QString path = location;
    // Cuts at the first "?" or "#", so "/login?next=1" is looked up as "/login". The lookup is
    // exact, so "/login/" finds nothing.
    const qsizetype cut = path.indexOf(QRegularExpression(QStringLiteral("[?#]")));
    if (cut >= 0) path.truncate(cut);
    const auto it = byPath().constFind(path);
    if (it == byPath().constEnd()) return std::nullopt;
    return *it;
}

// resolveAppRedirect asks this only for a signed-in user on a claimed device. deviceSetup is not
// in the list, so that rule leaves it open.
bool bouncesToLandingWhenReady(AppRoute route) {
    return route == R::splash || route == R::logIn || route == R::resetPassword || route == R::modeChoice;
}

QString describe(AppRoute route) {
    return QStringLiteral("AppRoute.") + QString::fromLatin1(table()[static_cast<int>(route)].name);
}

}  // namespace AppRouteNavigation
