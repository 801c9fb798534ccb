#include "app_setup/routing/root_router.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/stream_refresh_notifier.h"
#include "features/authenticate/view/auth_bloc.h"

using namespace AppRouteNavigation;

RedirectInput redirectInputOf(const AuthBloc* auth, const AppSessionBloc* session, const QString& location) {
    RedirectInput input;
    const AuthStatus status = auth ? auth->status() : AuthStatus::unknown;
    input.authenticated = status == AuthStatus::authenticated;
    input.guest = status == AuthStatus::guest;
    if (session) {
        input.sessionStatus = session->state().status;
        input.snapshot = session->state().snapshot;
    }
    input.location = location;
    return input;
}

AppRouter* buildRootRouter(std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AuthBloc> auth,
                           const RouteTable& routes, RootRouterParts parts, QWidget* parent) {
    auto made = std::make_unique<AppRouter>(parent);  // a registration that fails leaves no router
    AppRouter* router = made.get();
    routes.install(RouteContext{*router, parts.holders, parts.clock, std::move(parts.startRealtime)});
    // The redirect runs at each step of a chain and on every state either holder emits, and the
    // session re-reads its snapshot while idle: personal mode is asked once for a tenant, and
    // again only after the session has left the idle state it was asked in.
    auto asked = std::make_shared<std::optional<QString>>();
    if (session)
        QObject::connect(session.get(), &BlocBase::stateChanged, router, [owner = session.get(), asked] {
            if (owner->state().status != AppSessionStatus::idle) asked->reset();
        });
    router->setRedirect([session, auth, asked](const QString& location) -> std::optional<QString> {
        const RedirectDecision decision = resolveAppRedirect(redirectInputOf(auth.get(), session.get(), location));
        const AppSessionSnapshotPtr snapshot = session ? session->state().snapshot : nullptr;
        if (decision.choosePersonalMode && snapshot && snapshot->activeTenant && *asked != snapshot->activeTenant->id) {
            *asked = snapshot->activeTenant->id;
            session->add(AppSessionChoosePersonalMode{*snapshot->activeTenant, false});
        }
        return decision.path();
    });
    auto* notifier = new StreamRefreshNotifier({auth.get(), session.get()}, router);
    QObject::connect(notifier, &StreamRefreshNotifier::notify, router, &AppRouter::refresh);
    router->go(resolvePath(AppRoute::splash));
    return made.release();
}
