/*
 * Decides whether a navigation may go on or must lead to another route. The session is first
 * reduced to a few flags, and a single if-chain then picks the target, so the order of its
 * branches is the priority of the rules. Without a snapshot all those flags are false.
 */
#include "core/routing/app_redirect.h"

using namespace AppRouteNavigation;

std::optional<QString> RedirectDecision::path() const {
    if (!target) return std::nullopt;
    return resolvePath(*target);
}

RedirectDecision resolveAppRedirect(const RedirectInput& input) {
    const std::optional<AppRoute> route = routeOf(input.location);
    // A location that matches no route gets an empty decision, so it is not redirected.
    if (!route) return {};
    const AppSessionSnapshot* s = input.snapshot.get();
    const bool claimed = s && s->deviceMode != DeviceMode::unClaimed;
    const bool setupDone = s && s->hasCompletedInitialSetup;
    const bool showModeChoice = s && s->shouldShowModeChoiceAfterDeactivation;
    const bool mayChangeLocation = s && s->canChangeDeviceLocation();
    const bool awaitingActivation = s && s->needsActivation();
    const AppRoute r = *route;

    RedirectDecision decision;
    if (input.authenticated && !s && input.sessionStatus != AppSessionStatus::idle) {
        decision.target = AppRoute::modeChoice;
    } else if (input.authenticated && s && !claimed && !mayChangeLocation) {
        decision.target = AppRoute::modeChoice;
        // Personal mode is proposed only when there is an active tenant to use and the session is
        // idle.
        decision.choosePersonalMode = s->activeTenant.has_value() && input.sessionStatus == AppSessionStatus::idle;
    } else if (input.guest && !isPublic(r)) {
        decision.target = AppRoute::logIn;
    } else if (input.authenticated && !claimed && !showModeChoice && setupDone &&
               (requiresMode(r) || r == AppRoute::modeChoice)) {
        decision.target = AppRoute::deviceSetup;
    } else if (input.authenticated && !claimed && (showModeChoice || !setupDone) && requiresMode(r)) {
        decision.target = AppRoute::modeChoice;
    } else if (input.authenticated && awaitingActivation) {
        // Signed in, but the device's own access is gone: an administrator signs in again.
        if (!isPublic(r)) decision.target = AppRoute::logIn;
    } else if (input.authenticated && claimed && bouncesToLandingWhenReady(r)) {
        // The activation rule stands before this one, so a user awaiting activation can stay on a
        // public route instead of bouncing to landing.
        decision.target = AppRoute::landing;
    }
    // Only the target is cleared: a user already on modeChoice stays there, but choosePersonalMode
    // may still be true.
    if (decision.target == r) decision.target.reset();
    return decision;
}
