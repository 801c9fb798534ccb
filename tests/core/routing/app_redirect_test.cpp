/*
 * Checks where resolveAppRedirect sends a user, and how routes and locations map to each other.
 * The redirect test is a table: a row gives the sign-in state, the session status, a kind of
 * snapshot and a location, and the loop turns it into a RedirectInput. Both parts of the decision
 * are compared, the target route and the request to choose personal mode. An empty target means
 * that the user stays where they are. The second test covers the path functions and the per-route
 * properties.
 */
#include "core/routing/app_redirect.h"

#include <gtest/gtest.h>

using namespace AppRouteNavigation;

namespace {

// The resolver's input has only two flags for this, authenticated and guest. Both unknown and
// admin leave the two false, so their rows differ only in status, snapshot and location.
enum class A { unknown, authenticated, guest, admin };
enum class Snap { none, unclaimedNoSetup, unclaimedSetupDone, unclaimedModeChoice, unclaimedNoPermission, claimed, awaitingActivation };

// Builds the snapshot for a row; none gives a null pointer, which stands for a session that is not
// there yet. The other kinds have the tenant "acme", both listed and active, and differ in
// permission, setup flags, device mode and location token.
AppSessionSnapshotPtr snapshotOf(Snap kind) {
    if (kind == Snap::none) return nullptr;
    auto s = std::make_shared<AppSessionSnapshot>();
    TenantEntity tenant;
    tenant.id = QStringLiteral("acme");
    // Only unclaimedNoPermission lacks this permission, so a row with that kind shows the effect
    // of the permission being absent.
    if (kind != Snap::unclaimedNoPermission) tenant.permissions = {QStringLiteral("change device location")};
    s->tenants = {tenant};
    s->activeTenant = tenant;
    // Claimed and awaitingActivation are both bound: store mode with the setup completed. The
    // location token set below is the only difference between them, and so the only cause of their
    // different targets. At "/landing" the claimed device stays, while the one without a token
    // goes to login.
    const bool bound = kind == Snap::claimed || kind == Snap::awaitingActivation;
    s->hasCompletedInitialSetup = kind == Snap::unclaimedSetupDone || bound;
    s->shouldShowModeChoiceAfterDeactivation = kind == Snap::unclaimedModeChoice;
    s->deviceMode = bound ? DeviceMode::store : DeviceMode::unClaimed;
    if (kind == Snap::claimed) s->locationToken = QStringLiteral("loc");
    return s;
}

// Rows are filled by position, so the order of the fields matters. A row that leaves out the last
// value expects choosePersonalMode to be false, so a stray request for personal mode fails it.
struct Case {
    const char* name;
    A auth;
    AppSessionStatus status;
    Snap snap;
    const char* location;
    std::optional<AppRoute> expected;
    bool choosePersonal = false;
};

TEST(ResolveAppRedirectTest, TheFirstRuleThatAppliesDecides) {
    using S = AppSessionStatus;
    // Many neighbouring rows differ in one value, which shows what decides. Without the permission
    // both statuses lead to mode choice, but only idle also asks for personal mode; processing
    // expects false. A guest at "/landing/orders" goes to login, yet at "/nowhere" stays, so the
    // unknown location is decided first. A claimed device leaves "/login" and "/splash" for
    // landing but keeps its place on deeper pages.
    const Case cases[] = {
        {"unknown location stays", A::guest, S::idle, Snap::none, "/nowhere", std::nullopt},
        {"start stays while unknown", A::unknown, S::bootstrapping, Snap::none, "/splash", std::nullopt},
        {"admin stays", A::admin, S::idle, Snap::none, "/landing/orders", std::nullopt},
        {"guest on orders signs in", A::guest, S::idle, Snap::none, "/landing/orders", AppRoute::logIn},
        {"guest on splash signs in", A::guest, S::idle, Snap::none, "/splash", AppRoute::logIn},
        {"guest on login stays", A::guest, S::idle, Snap::none, "/login", std::nullopt},
        {"guest on reset stays", A::guest, S::idle, Snap::none, "/reset-password", std::nullopt},
        {"signed in, no snapshot yet", A::authenticated, S::processing, Snap::none, "/splash", AppRoute::modeChoice},
        {"signed in, no snapshot, idle", A::authenticated, S::idle, Snap::none, "/login", AppRoute::modeChoice},
        {"no permission, idle: personal mode", A::authenticated, S::idle, Snap::unclaimedNoPermission, "/splash",
         AppRoute::modeChoice, true},
        {"no permission, busy: no side effect", A::authenticated, S::processing, Snap::unclaimedNoPermission, "/landing",
         AppRoute::modeChoice, false},
        {"setup done: from splash to setup", A::authenticated, S::idle, Snap::unclaimedSetupDone, "/splash",
         AppRoute::deviceSetup},
        {"setup done: from mode choice to setup", A::authenticated, S::idle, Snap::unclaimedSetupDone, "/mode-choice",
         AppRoute::deviceSetup},
        {"setup done: setup stays", A::authenticated, S::idle, Snap::unclaimedSetupDone, "/setup", std::nullopt},
        {"setup not done: from splash to mode choice", A::authenticated, S::idle, Snap::unclaimedNoSetup, "/splash",
         AppRoute::modeChoice},
        {"setup not done: setup stays", A::authenticated, S::idle, Snap::unclaimedNoSetup, "/setup", std::nullopt},
        {"setup not done: reset stays", A::authenticated, S::idle, Snap::unclaimedNoSetup, "/reset-password",
         std::nullopt},
        {"pending mode choice wins over setup", A::authenticated, S::idle, Snap::unclaimedModeChoice, "/landing",
         AppRoute::modeChoice},
        {"claimed: login to landing", A::authenticated, S::idle, Snap::claimed, "/login", AppRoute::landing},
        {"claimed: splash to landing", A::authenticated, S::idle, Snap::claimed, "/splash", AppRoute::landing},
        {"claimed: orders stay", A::authenticated, S::idle, Snap::claimed, "/landing/orders", std::nullopt},
        {"claimed: details with query stay", A::authenticated, S::idle, Snap::claimed,
         "/landing/pos-landing/pos-order-details?id=12", std::nullopt},
        {"claimed: landing stays", A::authenticated, S::idle, Snap::claimed, "/landing", std::nullopt},
        {"awaiting activation: landing to login", A::authenticated, S::idle, Snap::awaitingActivation, "/landing",
         AppRoute::logIn},
        {"awaiting activation: orders to login", A::authenticated, S::idle, Snap::awaitingActivation,
         "/landing/orders", AppRoute::logIn},
        {"awaiting activation: mode choice to login", A::authenticated, S::idle, Snap::awaitingActivation,
         "/mode-choice", AppRoute::logIn},
        {"awaiting activation: login stays", A::authenticated, S::idle, Snap::awaitingActivation, "/login",
         std::nullopt},
        {"awaiting activation: reset stays", A::authenticated, S::idle, Snap::awaitingActivation, "/reset-password",
         std::nullopt},
        {"awaiting activation, guest: login", A::guest, S::idle, Snap::awaitingActivation, "/landing", AppRoute::logIn},
        {"awaiting activation, start stays", A::unknown, S::bootstrapping, Snap::awaitingActivation, "/splash",
         std::nullopt},
    };
    for (const Case& c : cases) {
        RedirectInput input;
        // For the row "no permission, idle" this gives authenticated true, guest false and a
        // snapshot with no permissions in unClaimed mode. The expected decision is modeChoice with
        // choosePersonalMode true.
        input.authenticated = c.auth == A::authenticated;
        input.guest = c.auth == A::guest;
        input.sessionStatus = c.status;
        input.snapshot = snapshotOf(c.snap);
        input.location = QString::fromLatin1(c.location);
        const RedirectDecision decision = resolveAppRedirect(input);
        // EXPECT lets the loop go on after a failing row, and the streamed name tells which row it
        // was.
        EXPECT_EQ(decision.target, c.expected) << c.name;
        EXPECT_EQ(decision.choosePersonalMode, c.choosePersonal) << c.name;
    }
}

TEST(AppRouteTest, PathsComeFromTheTreeAndLocationsFindTheirRoute) {
    EXPECT_EQ(resolvePath(AppRoute::inventoryAddScanner), QStringLiteral("/landing/inventory/add-product/add-scanner"));
    // Two routes end in "customers-page" and differ only in their parent, so a lookup by the last
    // segment could not tell them apart.
    EXPECT_EQ(resolvePath(AppRoute::taskDetails), QStringLiteral("/landing/tasks-landing/customers-page"));
    EXPECT_EQ(resolvePath(AppRoute::customersPage), QStringLiteral("/landing/pos-landing/customers-page"));
    EXPECT_EQ(resolvePath(AppRoute::ordersDeliveryWalletTransfer),
              QStringLiteral("/landing/orders-delivery/wallet/wallet-transfer"));
    // goRoutePath gives only the route's own piece: a top-level route keeps its slash, while a
    // nested one such as orders is relative to its parent.
    EXPECT_EQ(goRoutePath(AppRoute::adminPanel), QStringLiteral("/admin"));
    EXPECT_EQ(goRoutePath(AppRoute::orders), QStringLiteral("orders"));
    // The query is ignored when a location is matched.
    EXPECT_EQ(routeOf(QStringLiteral("/landing/pos-landing/pos-order-details?id=x")), AppRoute::posOrderDetails);
    EXPECT_EQ(routeOf(QStringLiteral("/landing/tasks-landing/customers-page")), AppRoute::taskDetails);
    // A known parent is not enough: the whole path has to match a route.
    EXPECT_EQ(routeOf(QStringLiteral("/landing/nothing")), std::nullopt);
    // Every route's path finds the route itself: all 29 are distinct.
    for (AppRoute route : all()) EXPECT_EQ(routeOf(resolvePath(route)), route) << describe(route).toStdString();
    EXPECT_FALSE(isPublic(AppRoute::splash));
    EXPECT_FALSE(requiresMode(AppRoute::resetPassword));
    EXPECT_TRUE(bouncesToLandingWhenReady(AppRoute::modeChoice));
    EXPECT_FALSE(bouncesToLandingWhenReady(AppRoute::deviceSetup));
}

}  // namespace
