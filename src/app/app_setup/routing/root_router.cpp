#include "app_setup/routing/root_router.h"

#include <QPointer>

#include "app_setup/app/material_context.h"
#include "core/state/root_holders.h"
#include "app_setup/routing/route_placeholder_page.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/routing/stream_refresh_notifier.h"
#include "features/admin/view/admin_panel_page.h"
#include "features/attendance/application/attendance_qr_token_service.h"
#include "features/attendance/view/pages/attendance_screen.h"
#include "features/attendance/view/state/attendance_bloc.h"
#include "features/authenticate/api/auth_bloc.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/helpers/clock.h"
#include "core/services/device/biometric_service.h"
#include "core/services/realtime/web_socket_manager.h"
#include "features/authenticate/view/pages/login_screen.h"
#include "features/authenticate/view/pages/mode_choice_page.h"
#include "features/authenticate/view/pages/reset_password_page.h"
#include "features/authenticate/view/pages/splash_view.h"
#include "features/design_system/view/design_system_page.h"
#include "features/design_system/view/layout_showcase_page.h"
#include "features/global_search/api/global_search_prefill.h"
#include "features/inventory/inventory_routes.h"
#include "features/orders_delivery/orders_delivery_routes.h"
#include "features/landing/view/pages/store_mode_landing_screen.h"
#include "features/orders_management/orders_management_registration.h"
#include "features/task_management/task_management_registration.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/location/api/location_binding_bloc.h"
#include "features/location/view/setup_page.h"
#include "features/point_of_sale/application/data_reload_use_case.h"
#include "features/point_of_sale/view/pages/customers_page.h"
#include "features/point_of_sale/view/pages/pos_order_routes.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/widgets/scanner_widget/pos_scanner_routes.h"
#include "features/point_of_sale/view/pages/pos_shell_route.h"
#include "features/point_of_sale/view/state/pos_session_gate_bloc.h"
#include "core/state/root_holders.h"
#include "core/helpers/service_locator.h"

using namespace AppRouteNavigation;

namespace {

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

QStringList prefillArguments(const RouteMatch& match, bool withPayload) {
    const std::optional<GlobalSearchPrefill> prefill = match.extraAs<GlobalSearchPrefill>();
    QStringList args{QStringLiteral("initial search: ") + (prefill ? prefill->query : QStringLiteral("none"))};
    if (withPayload)
        args << QStringLiteral("initial order: ") +
                    (prefill && prefill->payload.has_value() ? QStringLiteral("given") : QStringLiteral("none"));
    return args;
}

// The integer id of the order-details location, when its query holds one.
std::optional<int> orderIdOf(const RouteMatch& match) {
    bool ok = false;
    const int id = match.query.queryItemValue(QStringLiteral("id")).toInt(&ok);
    return ok ? std::optional<int>(id) : std::nullopt;
}

// The customers page over the app-wide customers state holder and the sync's bootstrap phase.
QWidget* customersPage(const RouteMatch& m, const PosRouteServices& pos, Clock& clock) {
    BootstrapPhaseSource phase;
    if (std::shared_ptr<DataReloadUseCase> reload = pos.reload) {
        phase = [reload](QObject* context, std::function<void(const QString&)> onValue) {
            return reload->watchPhase(context, std::move(onValue));
        };
    }
    const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
    return new CustomersPage(pos.customers.get(), prefill ? std::optional<QString>(prefill->query) : std::nullopt,
                             phase, clock);
}

// The realtime provider: its first read makes the connection manager, which connects; the
// router's root relays its resubscriptions.
std::function<void()> startRealtime(QPointer<AppRouter> navigator) {
    return [navigator] {
        if (!sl.isRegistered<WebSocketManager>()) return;
        std::shared_ptr<WebSocketManager> manager = sl.get<WebSocketManager>();
        if (MaterialContext* root = navigator ? Scope::maybeOf<MaterialContext>(navigator) : nullptr)
            root->relayResubscriptions(*manager);
    };
}

bool storedSignIn() {
    return sl.isRegistered<AppSessionPrefs>() && sl.get<AppSessionPrefs>()->hasStoredSignIn();
}

LoginScreen::Services signInServices(AppRouter* router, Clock& clock) {
    return LoginScreen::Services{
        .clock = clock,
        .biometrics = sl.isRegistered<BiometricService>() ? sl.get<BiometricService>() : nullptr,
        .startRealtime = startRealtime(router),
        .session = sl.isRegistered<AppSessionBloc>() ? sl.get<AppSessionBloc>() : nullptr,
        .binding = [navigator = QPointer<AppRouter>(router)] {
            return navigator ? RootHolders::readIfRegistered<LocationBindingBloc>(navigator) : nullptr;
        },
    };
}

// The landing screen, handed the run's clock, the tasks reset and the permission refresh.
QWidget* landingScreen(AppRouter* router, Clock& clock) {
    LandingScreenServices services;
    services.clock = &clock;
    services.resetTasks = [navigator = QPointer<AppRouter>(router)] {
        if (navigator)
            if (std::shared_ptr<TasksBloc> tasks = RootHolders::readIfRegistered<TasksBloc>(navigator))
                tasks->add(TasksInitialEvent{});
    };
    services.refreshPermissions = [] {
        if (sl.isRegistered<AppSessionBloc>()) sl.get<AppSessionBloc>()->add(AppSessionRefreshPermissions{});
    };
    return new StoreModeLandingScreen(std::move(services));
}

QWidget* pageFor(const RouteMatch& m, AppRouter* router, Clock& clock) {
    auto page = [&m](const char* screen, QStringList args = {}) -> QWidget* {
        return new RoutePlaceholderPage(QString::fromLatin1(screen), m, std::move(args));
    };
    switch (m.route) {
        // The sign-in pages are built over the router's own state holder (buildRootRouter).
        case AppRoute::splash: return page("SplashView");
        case AppRoute::logIn: return page("LoginScreen");
        case AppRoute::resetPassword: return page("ResetPasswordPage");
        case AppRoute::modeChoice: return new ModeChoicePage(sl.isRegistered<AppSessionBloc>() ? sl.get<AppSessionBloc>().get() : nullptr);
        case AppRoute::deviceSetup:
            return new SetupPage(m.extraAs<int>(), [](const QWidget* w) { return RootHolders::read<LocationBindingBloc>(w); });
        case AppRoute::landing: return landingScreen(router, clock);
        case AppRoute::attendance: return page("AttendanceScreen");
        case AppRoute::orders: return page("OrdersPage", prefillArguments(m, true));
        case AppRoute::inventory: return page("InventoryScreen", prefillArguments(m, false));
        case AppRoute::inventoryAddProduct: return page("InventoryAddProductPage");
        case AppRoute::inventoryAddScanner: return page("InventoryAddScannerPage");
        case AppRoute::inventoryScanner: return page("InventoryScannerPage");
        case AppRoute::layoutShowcase: return new LayoutShowcasePage;
        case AppRoute::posLanding: return page("PosShellPage");
        case AppRoute::customersPage: return customersPage(m, PosRouteServices{}, clock);
        case AppRoute::posOrderHistory: return page("OrderHistoryTablePage");
        case AppRoute::posOrderDetails: {
            if (const std::optional<int> id = orderIdOf(m))
                return page("OrderDetailsPage", {QStringLiteral("order id: ") + QString::number(*id)});
            return page("OrderHistoryTablePage");
        }
        case AppRoute::posCameraScanner: {
            const bool given = m.extraAs<std::function<void()>>().has_value();
            return page("CameraScannerPane", {QStringLiteral("on scanned: ") + (given ? QStringLiteral("given")
                                                                                       : QStringLiteral("does nothing"))});
        }
        case AppRoute::adminPanel: return new AdminPanelPage;
        case AppRoute::tasksLanding: return page("TasksPage");
        case AppRoute::taskDetails:
            return page("TaskDetailsPage", {QStringLiteral("flags: false, false")});
        case AppRoute::ordersDelivery: return page("OrdersDeliveryPage");
        case AppRoute::ordersDeliveryScan:
            return page("ScanOrderPage", {QStringLiteral("flag: ") + boolText(m.extraAs<bool>().value_or(false))});
        case AppRoute::ordersDeliveryDetails:
            return page("OrderDetailsPage (delivery)",
                        {QStringLiteral("arguments: ") + (m.extra.has_value() ? QStringLiteral("given") : QStringLiteral("none"))});
        case AppRoute::ordersDeliveryOnSite:
            return page("OnSiteOrderPage",
                        {QStringLiteral("arguments: ") + (m.extra.has_value() ? QStringLiteral("given") : QStringLiteral("none"))});
        case AppRoute::ordersDeliverySubOrderAssign: return page("PartialOrderAssign");
        case AppRoute::ordersDeliveryWallet: return page("WalletPage");
        case AppRoute::ordersDeliveryWalletTransfer: return page("TransferWalletPage");
        case AppRoute::designSystem: return new DesignSystemPage;
    }
    return page("?");
}

}  // namespace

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

AppRouter* buildRootRouter(std::shared_ptr<AppSessionBloc> session, std::shared_ptr<AuthBloc> auth, Clock& clock,
                           QWidget* parent, std::shared_ptr<const PosRouteServices> pos) {
    auto* router = new AppRouter(parent);
    for (AppRoute route : all())
        router->setPageBuilder(route, [router, &clock](const RouteMatch& m) { return pageFor(m, router, clock); });
    installTaskRoutes(router, clock, [router, &clock](const RouteMatch& m) { return pageFor(m, router, clock); });
    // The sign-in pages drive the router's own state holders.
    router->setPageBuilder(AppRoute::splash, [router, auth, &clock](const RouteMatch&) -> QWidget* {
        return new SplashView(auth.get(), clock, storedSignIn, startRealtime(router));
    });
    router->setPageBuilder(AppRoute::logIn, [router, auth, &clock](const RouteMatch&) -> QWidget* {
        return new LoginScreen(auth.get(), signInServices(router, clock));
    });
    router->setPageBuilder(AppRoute::resetPassword, [auth, &clock](const RouteMatch&) -> QWidget* {
        return new ResetPasswordPage(auth.get(), clock);
    });
    router->setPageBuilder(AppRoute::modeChoice,
                           [session](const RouteMatch&) -> QWidget* { return new ModeChoicePage(session.get()); });
    // The attendance page over the root's state holder and the one token service.
    router->setPageBuilder(AppRoute::attendance, [router, &clock](const RouteMatch& m) -> QWidget* {
        std::shared_ptr<AttendanceBloc> bloc = RootHolders::read<AttendanceBloc>(router);
        std::shared_ptr<AttendanceQrTokenService> tokens = RootHolders::read<AttendanceQrTokenService>(router);
        if (!bloc || !tokens) return pageFor(m, router, clock);
        QPointer<AppRouter> navigator(router);
        return new AttendanceScreen({bloc, tokens, &clock, [navigator] {
                                         if (navigator) navigator->go(AppRoute::landing);
                                     }});
    });
    // The orders page of one visit, with the command palette's query and, when it found them, orders.
    router->setPageBuilder(AppRoute::orders, [router, &clock](const RouteMatch& m) -> QWidget* {
        const std::optional<GlobalSearchPrefill> prefill = m.extraAs<GlobalSearchPrefill>();
        std::optional<QString> query = prefill ? std::optional<QString>(prefill->query) : std::nullopt;
        std::optional<OrderResponseEntity> seed;
        if (prefill && prefill->payload.type() == typeid(OrderResponseEntity))
            seed = std::any_cast<OrderResponseEntity>(prefill->payload);
        QPointer<AppRouter> navigator(router);
        QWidget* page = buildOrdersPage(std::move(query), std::move(seed), [navigator] {
            if (navigator) navigator->go(AppRoute::landing);
        });
        return page ? page : pageFor(m, router, clock);
    });
    installInventoryRoutes(router, sl);
    installDeliveryRoutes(router, sl);
    if (pos) {
        installPosOrderRoutes(router, pos);
        installPosScannerRoutes(router, pos);
        router->setPageBuilder(AppRoute::posLanding, [router, pos](const RouteMatch&) {
            return buildPosShellPage(router, pos, RootHolders::read<PosSessionGateBloc>(router));
        });
        router->setPageBuilder(AppRoute::customersPage,
                               [pos, &clock](const RouteMatch& m) -> QWidget* { return customersPage(m, *pos, clock); });
    }
    router->setRedirect([session, auth](const QString& location) -> std::optional<QString> {
        const RedirectDecision decision = resolveAppRedirect(redirectInputOf(auth.get(), session.get(), location));
        if (decision.choosePersonalMode && session && session->state().snapshot &&
            session->state().snapshot->activeTenant)
            session->add(AppSessionChoosePersonalMode{*session->state().snapshot->activeTenant, false});
        return decision.path();
    });
    auto* notifier = new StreamRefreshNotifier({auth.get(), session.get()}, router);
    QObject::connect(notifier, &StreamRefreshNotifier::notify, router, &AppRouter::refresh);
    router->go(resolvePath(AppRoute::splash));
    return router;
}
