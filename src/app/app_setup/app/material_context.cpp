/*
 * Builds the root widget tree and connects the shared services to it. The constructor publishes
 * the holders, clock and sign-in state on this widget's scope, makes the router, wraps it in the
 * shortcuts and, given a failure stream, in the 401 guard, and lays the result out with room for
 * the on-screen keyboard. Optional services come as functions that may be empty and are tested
 * before use. Afterwards signals drive it: session changes recolour the theme, a restored realtime
 * link is relayed to holders already made, and the chrome's hooks become events for the blocs.
 */
#include "app_setup/app/material_context.h"

#include <QJsonDocument>
#include <QPointer>
#include <QVBoxLayout>

#include "app_setup/app/app_shortcuts.h"
#include "app_setup/app/auth_session_guard.h"
#include "core/state/root_holders.h"
#include "app_setup/routing/root_router.h"
#include "app_setup/settings/setting_menu_content.h"
#include "app_setup/settings/settings_scope.h"
#include "features/admin/view/admin_access_guard.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/global_search/view/global_search_modal.h"
#include "features/landing/view/landing_bloc.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "ui_kit/layout/device_type_detector.h"
#include "ui_kit/widgets/chrome/chrome_hooks.h"
#include "core/app_session/application/app_session_bloc.h"
#include "ui_kit/widgets/scopes/app_session_scope.h"
#include "core/auth/auth_failure_stream.h"
#include "core/cache/caching_secure_storage.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/sync/engine/sync_engine.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/routing/app_router.h"
#include "core/routing/root_navigator.h"
#include "core/services/realtime/web_socket_manager.h"
#include "features/chats/view/pages/chat_modal.h"
#include "features/chats/view/pages/ticket_panel_services.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/notifications/notification_screens.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/logging/logger_logging.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/admin/view/admin_session_event.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/authenticate/view/widgets/auth_flow_progress_gate.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/widgets/hex_color.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {

// A flash over the navigator in the language of its settings.
void flash(QWidget* navigator, AppFlashStatus status, const QString& en, const QString& ar) {
    // Callers pass a guarded pointer that may have turned null by the time the message comes.
    // Without a settings scope the English text is shown.
    if (!navigator) return;
    const SettingsScope* settings = SettingsScope::maybeOf(navigator);
    AppFlash::show(navigator, status, settings && settings->isArabic() ? ar : en);
}

// The 401 policy's reach: the root's sign-in and session holders, the admin session, the root
// navigator, the error flash, error tracking and the queued sales.
class RootGuardTargets final : public AuthGuardTargets {
public:
    RootGuardTargets(const RootServices& services, AppRouter* navigator)
        : auth_(services.auth), session_(services.session), admin_(services.admin),
          errorTracking_(services.errorTracking), queuedSales_(services.queuedSales), navigator_(navigator) {}

    bool hasNavigator() const override { return navigator_ != nullptr; }
    bool signInRunning() const override { return auth() && auth()->isAccessLoading(); }
    bool adminAuthenticating() const override { return admin() && admin()->isAuthenticating(); }
    // With no sign-in holder the status is unknown, which the policy can tell apart from a user
    // who is signed out.
    AuthStatus authStatus() const override { return auth() ? auth()->status() : AuthStatus::unknown; }
    std::optional<AppRoute> currentRoute() const override {
        return hasNavigator() ? navigator_->currentRoute() : std::nullopt;
    }
    QString location() const override { return hasNavigator() ? navigator_->location() : QString(); }
    AppSessionSnapshotPtr snapshot() const override {
        auto session = session_.lock();
        return session ? session->state().snapshot : nullptr;
    }
    void endAdminSession() override {
        if (auto a = admin()) a->add(AdminSessionEndRequested{});
    }
    void signOutExpired() override {
        // The flag marks an expired session; the sign-out hook of the chrome passes false for one
        // the user asked for.
        if (auto a = auth()) a->add(AuthLogoutRequest{true});
    }
    void downgradeToPersonalMode() override {
        if (auto s = session_.lock()) s->add(AppSessionDowngradeToPersonalMode{});
    }
    void unbindDevice() override {
        if (auto s = session_.lock()) s->add(AppSessionUnbindDevice{});
    }
    void showError(const QString& en, const QString& ar) override { flash(navigator_, AppFlashStatus::error, en, ar); }
    void report(const QString& message, Level level, const QJsonObject& context) override {
        // The log line is written even when error tracking is absent, with the context appended as
        // compact JSON.
        LoggerLogging::root().log(level == Level::info ? 800 : 900,
                                  message + QStringLiteral(" ") + QString::fromUtf8(QJsonDocument(context).toJson(QJsonDocument::Compact)));
        if (!errorTracking_) return;
        SentryScope scope;
        scope.contexts.insert(QStringLiteral("auth.guard"), context);
        // The client, text and scope are parameters and not captures, because the lambda is a
        // temporary: its captures would be gone while the detached send is still suspended,
        // whereas parameters live in the coroutine frame. The caller does not wait for the send.
        detached([](std::shared_ptr<SentryClient> client, QString text, SentryLevel lvl, SentryScope s) -> QCoro::Task<> {
            co_await client->captureMessage(std::move(text), lvl, std::move(s));
        }(errorTracking_(), message, level == Level::info ? SentryLevel::info : SentryLevel::warning, scope));
    }
    QCoro::Task<int> queuedSales() override {
        if (!queuedSales_) co_return 0;
        // The local pointer keeps the DAO alive in the coroutine frame until the count has
        // finished.
        const std::shared_ptr<SyncDao> dao = queuedSales_();
        co_return co_await dao->countQueuedOrders();
    }

private:
    std::shared_ptr<AuthBloc> auth() const { return auth_.lock(); }
    std::shared_ptr<AdminSessionBloc> admin() const { return admin_ ? admin_() : nullptr; }

    // Weak, so that the guard does not prolong the life of the holders. Each call locks them anew:
    // once they are gone, queries give null or unknown and commands do nothing.
    std::weak_ptr<AuthBloc> auth_;
    std::weak_ptr<AppSessionBloc> session_;
    std::function<std::shared_ptr<AdminSessionBloc>()> admin_;
    std::function<std::shared_ptr<SentryClient>()> errorTracking_;
    std::function<std::shared_ptr<SyncDao>()> queuedSales_;
    // Turns null when the router is deleted, and hasNavigator() then answers false.
    QPointer<AppRouter> navigator_;
};

}  // namespace

// The initialiser of design_ reads services_.tablet and not the parameter, which has been moved
// from by then, so services_ must stay declared before design_. The holders, clock and routes are
// dereferenced without a test and have to be set; the session and sign-in holders may be null.
MaterialContext::MaterialContext(RootServices services, QWidget* parent, std::function<QCoro::Task<>()> checkForUpdates)
    : QWidget(parent), services_(std::move(services)), design_(ScreenDesign::forTablet(services_.tablet)) {
    setObjectName(QStringLiteral("materialContext"));
    Scope::provide<RootHolders>(this, services_.holders.get());
    Scope::provide<MaterialContext>(this, this);
    Scope::provide<ScreenDesign>(this, &design_);
    // The run's clock, for the screens' timers and the time they show.
    Clock& clock = *services_.clock;
    Scope::provide<Clock>(this, &clock);
    if (services_.auth) Scope::provide<AuthBloc>(this, services_.auth.get());
    // The realtime provider: its first read makes the connection manager, which connects; the
    // root relays its resubscriptions.
    auto startRealtime = [self = QPointer<MaterialContext>(this), realtime = services_.realtime] {
        if (!realtime) return;
        // The manager is asked for even if this widget has gone in the meantime; only the relay
        // needs the widget.
        std::shared_ptr<WebSocketManager> manager = realtime();
        if (self) self->relayResubscriptions(*manager);
    };
    AppRouter* router = buildRootRouter(services_.session, services_.auth, *services_.routes,
                                        RootRouterParts{*services_.holders, clock, startRealtime});
    // The root's navigator: found on its scope by the screens and chrome around it, and handed
    // to the registry's services through the composition root's RootNavigator.
    router_ = router;
    Scope::provide<AppRouter>(this, router);
    if (services_.navigator) services_.navigator()->attach(router);
    auto* shortcuts = new AppShortcuts(router, new AuthFlowProgressGate(services_.auth.get(), router));
    // The outermost widget so far: the shortcuts, or the guard that holds them. Only this one goes
    // into the layout, which makes it a child of this widget.
    QWidget* top = shortcuts;
    if (services_.authFailures) {
        auto* guard = new AuthSessionGuard(*services_.authFailures(), clock,
                                           std::make_shared<RootGuardTargets>(services_, router), shortcuts);
        // A device refusal that arrives while the sign-in is unsettled is parked in the guard.
        // Without this connection nothing would wake it when the state settles.
        if (services_.auth)
            connect(services_.auth.get(), &BlocBase::stateChanged, guard, &AuthSessionGuard::onSignInChanged);
        guard_ = guard;
        top = guard;
    }
    if (services_.sync) {
        // The connection ends with this widget, and the router is captured as a guarded pointer
        // because the message may come after it was deleted.
        connect(services_.sync().get(), &SyncEngine::sessionRenewed, this, [router = QPointer<AppRouter>(router)] {
            flash(router, AppFlashStatus::info, QStringLiteral("The POS session's access was renewed."),
                  QStringLiteral("تم تجديد صلاحية جلسة نقطة البيع."));
        });
    }
    sayWhenSecretsAreUnstored(router);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(top);
    // The keyboard host is a child of this widget but stays out of the layout. The content makes
    // room for it through the bottom margin set in keyboardVisibilityChanged().
    if (services_.keyboard) {
        std::shared_ptr<OnscreenKeyboardVisibility> visibility = services_.keyboard();
        keyboard_ = new OnscreenKeyboardHost(*visibility, this);
        Scope::provide<OnscreenKeyboardHost>(this, keyboard_);
        connect(visibility.get(), &OnscreenKeyboardVisibility::changed, this,
                &MaterialContext::keyboardVisibilityChanged);
    }
    if (services_.session)
        connect(services_.session.get(), &BlocBase::stateChanged, this, &MaterialContext::applyTenantColors);
    provideChromeHooks(std::move(checkForUpdates));
    // Queued so that it runs from the event loop, once the code that creates this widget has had
    // the chance to place it under a settings scope. It also covers a tenant that was already in
    // the session, for which no state change would be signalled.
    QMetaObject::invokeMethod(this, &MaterialContext::applyTenantColors, Qt::QueuedConnection);
}

MaterialContext::~MaterialContext() = default;

void MaterialContext::sayWhenSecretsAreUnstored(AppRouter* router) {
    if (!services_.secrets) return;
    // Only the caching storage reports whether the secrets were stored; with any other
    // implementation nothing is said.
    auto* storage = dynamic_cast<CachingSecureStorage*>(services_.secrets().get());
    if (!storage) return;
    const auto say = [router = QPointer<AppRouter>(router)](bool allStored) {
        if (allStored) {
            flash(router, AppFlashStatus::success, QStringLiteral("This device's sign-in is now stored in the system keyring."),
                  QStringLiteral("تم حفظ بيانات دخول هذا الجهاز في سلسلة مفاتيح النظام."));
        } else {
            flash(router, AppFlashStatus::warning,
                  QStringLiteral("The system keyring did not store this device's sign-in. The device keeps trying; "
                                 "until then a restart asks for a sign-in again."),
                  QStringLiteral("لم تحفظ سلسلة مفاتيح النظام بيانات دخول هذا الجهاز. يواصل الجهاز المحاولة، وحتى ذلك "
                                 "الحين ستطلب إعادة التشغيل تسجيل الدخول مرة أخرى."));
        }
    };
    connect(storage, &CachingSecureStorage::storedChanged, this, say);
    // The signal tells of later changes only, so a failure from before the connection is reported
    // here. A good state at this point is not announced.
    if (!storage->allStored()) say(false);
}

void MaterialContext::relayResubscriptions(WebSocketManager& manager) {
    // The start function can run more than once. Connecting the same manager again would send each
    // resubscription twice.
    if (relayed_ == &manager) return;
    relayed_ = &manager;
    // The guard is looked up once per manager, so it has to exist by the first call for device
    // refusals to reach it.
    if (guard_) connect(&manager, &WebSocketManager::deviceRefused, guard_, &AuthSessionGuard::onDeviceRefused);
    connect(&manager, &WebSocketManager::linkRestored, this, [this] {
        RootHolders& held = *services_.holders;
        // Asking isCreated() first matters because get() makes a missing holder. One that was
        // never made has no subscription to renew.
        if (held.isCreated<TasksBloc>()) held.get<TasksBloc>()->add(TasksResubscribed{});
        if (held.isCreated<NotificationsStramBloc>()) held.get<NotificationsStramBloc>()->resubscribed();
        if (held.isCreated<TicketChatBloc>()) held.get<TicketChatBloc>()->add(TicketChatResubscribed{});
    });
}

void MaterialContext::keyboardVisibilityChanged(bool visible) {
    // The estimate depends on the window's width at the moment of the change. Hiding the keyboard
    // sets the margin back to 0 and gives the content its full height again.
    const int covered = visible ? int(estimatedOnscreenKeyboardHeight(windowWidthOf(this))) : 0;
    layout_->setContentsMargins(0, 0, 0, covered);
}

// Fills one hooks object with functions that stand between the chrome and the blocs. The session
// and sign-in holders are captured weakly, so a hook called after they are gone returns null or
// does nothing. The admin, landing, search and printer providers are asked at the call, so what is
// behind them need not exist yet.
void MaterialContext::provideChromeHooks(std::function<QCoro::Task<>()> checkForUpdates) {
    auto* hooks = new ChromeHooks(this);
    hooks->checkForUpdate = std::move(checkForUpdates);
    hooks->snapshot = [session = std::weak_ptr<AppSessionBloc>(services_.session)]() -> AppSessionSnapshotPtr {
        auto held = session.lock();
        return held ? held->state().snapshot : nullptr;
    };
    hooks->openAdminPanel = [admin = services_.admin](QWidget* context) {
        detached(AdminAccessGuard::openAdminPanel(context, admin ? admin() : nullptr));
    };
    hooks->signOut = [auth = std::weak_ptr<AuthBloc>(services_.auth)] {
        if (std::shared_ptr<AuthBloc> held = auth.lock()) held->add(AuthLogoutRequest{false});
    };
    hooks->updateVersion = [landing = services_.landing] {
        if (landing) landing()->add(LandingUpdateVersion{});
    };
    hooks->goLanding = [router = router_](QWidget*) {
        if (router) router->go(AppRoute::landing);
    };
    hooks->showGlobalSearch = [search = services_.globalSearch](QWidget* context) {
        detached(GlobalSearchModal::show(context, search ? search() : GlobalSearchServices{}));
    };
    QPointer<MaterialContext> self = this;
    // The settings scope is looked up at each call and not captured, because this widget may not
    // be below one while the hooks are built.
    hooks->setLocale = [self](const QLocale& locale) {
        if (SettingsScope* s = self ? SettingsScope::maybeOf(self) : nullptr) s->setLocale(locale);
    };
    hooks->setThemeMode = [self](ThemeMode mode) {
        if (SettingsScope* s = self ? SettingsScope::maybeOf(self) : nullptr) s->setThemeMode(mode);
    };
    SettingMenuServices menu;
    menu.printer = [printer = services_.printer]() -> std::shared_ptr<ThermalPrinterServiceContract> {
        return printer ? printer() : nullptr;
    };
    // The menu takes copies of the hook functions, so updateVersion and openAdminPanel must be
    // assigned before this point; a later change to the hooks would not reach the menu.
    menu.updateVersion = hooks->updateVersion;
    menu.clock = services_.clock;
    menu.openAdminPanel = hooks->openAdminPanel;
    hooks->settingMenuContent = [menu](QWidget* opener, const SettingModalOptions& options) -> QWidget* {
        return new SettingMenuContent(opener, options, menu);
    };
    // Every session state change is passed on, whether or not the snapshot differs, so listeners
    // should read the snapshot again and compare if they care.
    if (services_.session) connect(services_.session.get(), &BlocBase::stateChanged, hooks, &ChromeHooks::snapshotChanged);
    provideNotificationHooks(*hooks);
    provideTicketChatHooks(*hooks);
    // Published last, so that a widget that looks the hooks up finds the optional notification and
    // chat parts already filled in.
    hooks->provideOn(this);
}

void MaterialContext::provideNotificationHooks(ChromeHooks& hooks) {
    if (!services_.notifications) return;
    // The inbox holder is made at the bell's first read and kept by the root for the run.
    QPointer<MaterialContext> self = this;
    QPointer<ChromeHooks> owner = &hooks;
    // The count and the refresh both go through this function, so whichever comes first makes the
    // holder. The call that makes it also connects its signal, and repeated reads add no second
    // connection.
    auto inbox = [self, owner]() -> NotificationsStramBloc* {
        if (!self) return nullptr;
        // Has to be read before get(), which makes the missing holder; afterwards the answer would
        // be true in any case.
        const bool made = self->holders().isCreated<NotificationsStramBloc>();
        NotificationsStramBloc* bloc = self->holders().get<NotificationsStramBloc>().get();
        if (!made && owner) {
            // The bloc also signals changes that leave the count alone. With counts of 0, 3, 3 and
            // 5 in turn, only the first 3 and the 5 are passed on. The last count sits behind a
            // shared pointer because a lambda that is not mutable cannot change a captured int.
            connect(bloc, &BlocBase::stateChanged, owner, [owner, bloc, last = std::make_shared<int>(0)] {
                if (bloc->state().unreadCount == *last) return;
                *last = bloc->state().unreadCount;
                Q_EMIT owner->unreadCountChanged();
            });
        }
        return bloc;
    };
    hooks.unreadCount = [inbox] {
        NotificationsStramBloc* bloc = inbox();
        return bloc ? bloc->state().unreadCount : 0;
    };
    // The holders and the clock are bound once here, while the dependencies themselves are put
    // together each time the list is opened.
    const std::function<NotificationScreenDeps()> screens = notification_screens::rootDeps(holders(), *services_.clock);
    hooks.showNotificationList = [screens](QWidget* context) { notification_screens::showNotificationList(context, screens()); };
    hooks.getInboxNotifications = [inbox] {
        if (NotificationsStramBloc* bloc = inbox()) bloc->add(GetInboxNotifications{});
    };
}

// The ticket state holder is made with the root, above the navigator, so the chat button's
// ripple follows it from the start.
void MaterialContext::provideTicketChatHooks(ChromeHooks& hooks) {
    if (!services_.ticketChats) return;
    const std::shared_ptr<TicketChatBloc> chats = holders().get<TicketChatBloc>();
    // The hooks hold the bloc through a guarded pointer and do not keep it alive; after its end
    // there are no unread chats and the commands do nothing.
    QPointer<TicketChatBloc> bloc(chats.get());
    hooks.hasUnreadChats = [bloc] { return bloc && bloc->state().hasUnReadChats(); };
    hooks.ticketChatStarted = [bloc](bool createTicket, bool streaming) {
        if (bloc) bloc->add(TicketChatStarted{createTicket, streaming});
    };
    hooks.fetchTickets = [bloc](bool emitLoading) {
        if (bloc) bloc->add(TicketChatFetchTickets{emitLoading});
    };
    if (services_.ticketPanel) {
        // Fetched once here and then owned by the hook function, so the panel's services live at
        // least as long as the hook.
        std::shared_ptr<TicketPanelServices> services = services_.ticketPanel();
        hooks.showChatModal = [services](QWidget* context) { ChatModal::show(context, *services); };
    }
    QPointer<ChromeHooks> target(&hooks);
    auto shown = std::make_shared<bool>(false);
    // Only a flip of the unread flag is signalled: states of true, true and false in turn give two
    // signals, starting from the initial false.
    connect(chats.get(), &BlocBase::stateChanged, &hooks, [bloc, target, shown] {
        const bool unread = bloc && bloc->state().hasUnReadChats();
        if (!target || unread == *shown) return;
        *shown = unread;
        Q_EMIT target->unreadChatsChanged();
    });
}

void MaterialContext::applyTenantColors() {
    SettingsScope* settings = SettingsScope::maybeOf(this);
    // Without a scope above this widget there is nothing to colour; the next session change tries
    // again.
    if (!settings) return;
    const AppSessionSnapshotPtr snapshot = services_.session ? services_.session->state().snapshot : nullptr;
    std::optional<std::pair<QColor, QColor>> brand;
    if (snapshot && snapshot->activeTenant) {
        const std::optional<QColor> primary = HexColor::tryFromHex(snapshot->activeTenant->primaryColor);
        const std::optional<QColor> secondary = HexColor::tryFromHex(snapshot->activeTenant->secondaryColor);
        // Both colours or neither: a tenant whose primary colour parses but whose secondary does
        // not gets no brand pair.
        if (primary && secondary) brand = std::make_pair(*primary, *secondary);
    }
    // Called with an empty value as well, so that the settings learn when the session has lost its
    // tenant or moved to one without a usable pair.
    settings->setBrandColors(brand);
}
