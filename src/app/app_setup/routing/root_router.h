#pragma once

#include <memory>

#include "core/routing/app_redirect.h"
#include "core/routing/app_router.h"
#include "core/routing/route_table.h"

class AppSessionBloc;
class AuthBloc;
class QWidget;

// The redirect's inputs from the two state holders (either may be absent: unknown status,
// no session) for a location.
RedirectInput redirectInputOf(const AuthBloc* auth, const AppSessionBloc* session, const QString& location);

// The router's pieces besides its pages: the root's state holders and clock, which outlive the
// router, and the root's start of the realtime link.
struct RootRouterParts {
    RootHolders& holders;
    Clock& clock;
    std::function<void()> startRealtime;
};

// Builds the application's router: /splash first, the redirect over the sign-in and the
// session states (run again on every state either emits), and the pages the features registered
// in `routes`. The session is asked to switch to personal mode where the redirect says so.
AppRouter* buildRootRouter(std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AuthBloc> auth,
                           const RouteTable& routes, RootRouterParts parts, QWidget* parent = nullptr);
