#pragma once

#include <memory>

#include "core/routing/app_redirect.h"
#include "core/routing/app_router.h"

class AppSessionBloc;
class AuthBloc;
class Clock;
class QWidget;
struct PosRouteServices;

// The redirect's inputs from the two state holders (either may be absent: unknown status,
// no session) for a location.
RedirectInput redirectInputOf(const AuthBloc* auth, const AppSessionBloc* session, const QString& location);

// Builds the application's router: /splash first, the redirect over the sign-in and the
// session states (run again on every state either emits), and every route's page. The
// session is asked to switch to personal mode where the redirect says so. The pages' timers run
// on `clock`, which outlives the router. The point of sale's screens are built over `pos`;
// without it their routes show placeholders.
AppRouter* buildRootRouter(std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AuthBloc> auth, Clock& clock,
                           QWidget* parent = nullptr, std::shared_ptr<const PosRouteServices> pos = nullptr);
