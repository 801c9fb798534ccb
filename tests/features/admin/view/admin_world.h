#pragma once

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

#include "core/state/root_holders.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/routing/app_router.h"
#include "features/admin/application/admin_use_case.h"
#include "features/admin/data/admin_access_repository_impl.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/admin/view/admin_panel_page.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/data/sign_in_check_impl.h"
#include "features/location/view/widgets/setup/steps/setup_step_views_impl.h"
#include "core/helpers/detached.h"
#include "features/admin/view/widgets/modals/admin_credentials_modal.h"
#include "core/helpers/service_locator.h"
#include "features/location/location_world.h"
#include "support/auth_world.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/themed_window.h"
#include "ui_kit/widgets/display/kit_text.h"
#include "ui_kit/widgets/inputs/text_controller.h"
#include "ui_kit/widgets/modals/modal_host.h"
#include "ui_kit/widgets/modals/modal_route.h"

// The admin screens over real parts: the session and sign-in stack on the loopback servers
// (AuthWorld), the admin session over the real repository, the root's holders, the session
// scope and a router with a landing page and the admin panel, in a themed window.
class AdminWorld {
public:
    explicit AdminWorld(const GalleryCase& c = {false, "en"}, QSize size = QSize(1400, 900)) : window(c) {
        auth.world.startSession();
        auto repository = std::make_shared<AdminAccessRepositoryImpl>(std::make_shared<SignInCheckImpl>(auth.remote), auth.world.snapshots);
        admin = std::make_shared<AdminSessionBloc>(std::make_shared<AdminUseCase>(repository), auth.world.session);
        locator.registerSingleton<AdminSessionBloc>(admin);
        // The binding state holder over the same session, on a manual clock.
        auto remote = std::make_shared<LocationRemoteDataSource>(auth.world.client, auth.world.tokens);
        auto locations = std::make_shared<LocationRepositoryImpl>(remote);
        binding = std::make_shared<LocationBindingBloc>(
            LocationBindingBloc::UseCases{std::make_shared<GetLocationListUseCase>(locations),
                                          std::make_shared<GetDevicesUsecase>(locations),
                                          std::make_shared<SetLocationUseCase>(locations),
                                          std::make_shared<RenameDeviceUseCase>(locations),
                                          std::make_shared<CheckDeviceNameUseCase>(locations)},
            LocationBindingBloc::Session{auth.world.session, admin, auth.world.tokens}, clock);
        locator.registerSingleton<LocationBindingBloc>(binding);
        auth.makeBloc();
        holders = std::make_unique<RootHolders>(locator);
        router = new AppRouter;
        router->setAnimated(false);
        router->setPageBuilder(AppRoute::landing, [](const RouteMatch&) {
            auto* page = new QWidget;
            page->setObjectName(QStringLiteral("landingPage"));
            return page;
        });
        const AdminPanelServices services{.admin = holders->reader<AdminSessionBloc>(),
                                          .binding = holders->reader<LocationBindingBloc>(),
                                          .steps = std::make_shared<SetupStepViewsImpl>(),
                                          .signOutLocally = [this] { auth.bloc->add(AuthLogoutRequest{true}); }};
        router->setPageBuilder(AppRoute::adminPanel, [services](const RouteMatch&) { return new AdminPanelPage(services); });
        scope = new AppSessionScope(auth.world.session.get(), router);
        Scope::provide<RootHolders>(scope, holders.get());
        Scope::provide<Clock>(scope, &clock);
        Scope::provide<AuthBloc>(scope, auth.bloc.get());
        window.scope().setChild(scope);
        window.window().resize(size);
        window.window().show();
        router->go(AppRoute::landing);
        QCoreApplication::processEvents();
    }
    ~AdminWorld() {
        // The session's own work (a bind's re-reads) ends before its database goes.
        auth.world.settle();
        if (ModalHost* host = ModalHost::maybeOf(router))
            while (host->pop()) {}
        QCoreApplication::processEvents();
        delete scope;  // the router and its pages, before the state holders they follow
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        binding->close();
        admin->close();
    }

    // A store device bound to acme's branch 4, named "Till 1".
    void bindStore() { bind(true, {}); }
    // A location-personal device whose user may change the device location in acme.
    void bindPersonalAdmin() { bind(false, {QStringLiteral("change device location")}); }

    void bind(bool store, QStringList permissions) {
        // The access profile the session fetches after the bind.
        auth.world.server.on("GET", "/api/user-permissions-v2",
                             test_support::answer(200, QJsonDocument(QJsonObject{{"permissions", QJsonArray::fromStringList(permissions)}})
                                                           .toJson(QJsonDocument::Compact)));
        TenantEntity acme;
        acme.id = QStringLiteral("acme");
        acme.companyNameEn = QStringLiteral("Acme Trading");
        acme.companyNameAr = QStringLiteral("أكمي للتجارة");
        acme.permissions = permissions;
        LocationEntity branch;
        branch.id = 4;
        branch.nameEn = QStringLiteral("Riyadh Branch");
        branch.nameAr = QStringLiteral("فرع الرياض");
        test_support::await(auth.world.tokens->setLocationToken(QStringLiteral("loc-4")));
        auth.world.session->add(AppSessionBindDevice{UserInfo{5, "Sara", {}, {}}, acme, branch, store, "dev-1", "Till 1", false});
        ASSERT_TRUE(test_support::waitUntil([&] { return auth.world.session->currentSnapshot() != nullptr; }));
        ASSERT_TRUE(auth.world.settle());
        QCoreApplication::processEvents();
    }

    // The central server answers the next admin sign-in with these tenants.
    void answerSignIn(const QJsonArray& tenants) {
        auth.world.central.onNext("POST", "/api/auth/login",
                                  test_support::answer(200, test_support::signInAnswer(tenants, QStringLiteral("admin-tok"))));
    }
    static QJsonArray adminOfAcme() {
        return QJsonArray{test_support::tenantJson("acme", "Acme", {"change device location"})};
    }

    // Runs the guard from the landing page.
    void openAdmin() {
        detached(AdminAccessGuard::openAdminPanel(router->currentPage(), admin));
        QCoreApplication::processEvents();
    }
    AdminCredentialsModalContent* modal() {
        for (auto* w : window.window().findChildren<QWidget*>(QStringLiteral("adminCredentialsForm")))
            if (w->isVisible()) return static_cast<AdminCredentialsModalContent*>(w);
        return nullptr;
    }
    ModalRoute* topRoute() const {
        ModalHost* host = ModalHost::maybeOf(router);
        return host ? host->top() : nullptr;
    }
    AdminPanelPage* panel() const { return dynamic_cast<AdminPanelPage*>(router->currentPage()); }
    // Types the credentials and presses Submit.
    void submit(const QString& identifier, const QString& password) {
        AdminCredentialsModalContent* m = modal();
        ASSERT_NE(m, nullptr);
        m->identifier()->setText(identifier);
        m->password()->setText(password);
        ASSERT_TRUE(m->submitButton()->isEnabled());
        m->submitButton()->click();
    }
    // A store device, an administrator's sign-in through the modal, and the panel open.
    bool openPanelAsAdmin() {
        bindStore();
        openAdmin();
        if (!test_support::waitUntil([&] { return modal() != nullptr; }, std::chrono::seconds(3))) return false;
        answerSignIn(adminOfAcme());
        submit(QStringLiteral("boss@example.com"), QStringLiteral("pw"));
        return waitForPanel() && modalsGone();
    }
    // Every modal route has finished closing.
    bool modalsGone() {
        return test_support::waitUntil([&] {
            ModalHost* host = ModalHost::maybeOf(router);
            return !host || host->routes().empty();
        }, std::chrono::seconds(3));
    }
    bool waitForPanel() {
        return test_support::waitUntil([&] { return panel() && panel()->authorised().value_or(false) && !modal(); }, std::chrono::seconds(5));
    }

    // Still pictures: steps and entries change at once; a test that checks a motion turns it back on.
    ReduceMotionGuard motion{true};
    ThemedWindow window;
    AuthWorld auth;
    ManualClock clock;
    std::shared_ptr<LocationBindingBloc> binding;
    std::shared_ptr<AdminSessionBloc> admin;
    ServiceLocator locator;
    std::unique_ptr<RootHolders> holders;
    AppRouter* router = nullptr;
    AppSessionScope* scope = nullptr;
};
