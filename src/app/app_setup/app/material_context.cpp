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
#include "features/authenticate/api/auth_bloc.h"
#include "features/authenticate/view/widgets/auth_flow_progress_gate.h"
#include "core/helpers/service_locator.h"
#include "ui_kit/widgets/feedback/app_flash.h"
#include "ui_kit/layout/window_size.h"
#include "ui_kit/widgets/hex_color.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace app_globals {

namespace {
template <class T>
std::shared_ptr<T> registered() {
    return sl.isRegistered<T>() ? sl.get<T>() : nullptr;
}
}  // namespace

std::shared_ptr<AppSessionBloc> appSessionBloc() { return registered<AppSessionBloc>(); }

}  // namespace app_globals

namespace {

// A flash over the navigator in the language of its settings.
void flash(QWidget* navigator, AppFlashStatus status, const QString& en, const QString& ar) {
    if (!navigator) return;
    const SettingsScope* settings = SettingsScope::maybeOf(navigator);
    AppFlash::show(navigator, status, settings && settings->isArabic() ? ar : en);
}

// The 401 policy's reach: the global state holders, the registry's admin session, the root
// navigator, the error flash and error tracking.
class RootGuardTargets final : public AuthGuardTargets {
public:
    RootGuardTargets(std::weak_ptr<AuthBloc> auth, AppRouter* navigator) : auth_(std::move(auth)), navigator_(navigator) {}

    bool hasNavigator() const override { return navigator_ != nullptr; }
    bool signInRunning() const override { return auth() && auth()->isAccessLoading(); }
    bool adminAuthenticating() const override { return admin() && admin()->isAuthenticating(); }
    AuthStatus authStatus() const override { return auth() ? auth()->status() : AuthStatus::unknown; }
    std::optional<AppRoute> currentRoute() const override {
        return hasNavigator() ? navigator_->currentRoute() : std::nullopt;
    }
    QString location() const override { return hasNavigator() ? navigator_->location() : QString(); }
    AppSessionSnapshotPtr snapshot() const override {
        auto session = app_globals::appSessionBloc();
        return session ? session->state().snapshot : nullptr;
    }
    void endAdminSession() override {
        if (auto a = admin()) a->add(AdminSessionEndRequested{});
    }
    void signOutExpired() override {
        if (auto a = auth()) a->add(AuthLogoutRequest{true});
    }
    void downgradeToPersonalMode() override {
        if (auto s = app_globals::appSessionBloc()) s->add(AppSessionDowngradeToPersonalMode{});
    }
    void unbindDevice() override {
        if (auto s = app_globals::appSessionBloc()) s->add(AppSessionUnbindDevice{});
    }
    void showError(const QString& en, const QString& ar) override { flash(navigator_, AppFlashStatus::error, en, ar); }
    void report(const QString& message, Level level, const QJsonObject& context) override {
        LoggerLogging::root().log(level == Level::info ? 800 : 900,
                                  message + QStringLiteral(" ") + QString::fromUtf8(QJsonDocument(context).toJson(QJsonDocument::Compact)));
        if (!sl.isRegistered<SentryClient>()) return;
        SentryScope scope;
        scope.contexts.insert(QStringLiteral("auth.guard"), context);
        detached([](std::shared_ptr<SentryClient> client, QString text, SentryLevel lvl, SentryScope s) -> QCoro::Task<> {
            co_await client->captureMessage(std::move(text), lvl, std::move(s));
        }(sl.get<SentryClient>(), message, level == Level::info ? SentryLevel::info : SentryLevel::warning, scope));
    }
    QCoro::Task<int> queuedSales() override {
        if (!sl.isRegistered<SyncDao>()) co_return 0;
        const std::shared_ptr<SyncDao> dao = sl.get<SyncDao>();
        co_return co_await dao->countQueuedOrders();
    }

private:
    std::shared_ptr<AuthBloc> auth() const { return auth_.lock(); }
    static std::shared_ptr<AdminSessionBloc> admin() {
        return sl.isRegistered<AdminSessionBloc>() ? sl.get<AdminSessionBloc>() : nullptr;
    }

    std::weak_ptr<AuthBloc> auth_;
    QPointer<AppRouter> navigator_;
};

}  // namespace

MaterialContext::MaterialContext(QWidget* parent, std::function<QCoro::Task<>()> checkForUpdates)
    : QWidget(parent), holders_(std::make_unique<RootHolders>(sl)),
      design_(ScreenDesign::forTablet(sl.isRegistered<DeviceTypeDetector>() && sl.get<DeviceTypeDetector>()->isTablet())) {
    setObjectName(QStringLiteral("materialContext"));
    Scope::provide<RootHolders>(this, holders_.get());
    Scope::provide<MaterialContext>(this, this);
    Scope::provide<ScreenDesign>(this, &design_);
    // The run's clock, for the screens' timers and the time they show.
    std::shared_ptr<Clock> clock = sl.get<Clock>();
    Scope::provide<Clock>(this, clock.get());
    // The registry makes a sign-in holder per lookup: the root keeps one, which its router
    // watches and its sign-in pages drive.
    auth_ = sl.isRegistered<AuthBloc>() ? holders_->get<AuthBloc>() : nullptr;
    if (auth_) Scope::provide<AuthBloc>(this, auth_.get());
    // The realtime provider: its first read makes the connection manager, which connects; the
    // root relays its resubscriptions.
    auto startRealtime = [self = QPointer<MaterialContext>(this)] {
        if (!sl.isRegistered<WebSocketManager>()) return;
        std::shared_ptr<WebSocketManager> manager = sl.get<WebSocketManager>();
        if (self) self->relayResubscriptions(*manager);
    };
    AppRouter* router = buildRootRouter(app_globals::appSessionBloc(), auth_, RouteTable::of(sl),
                                        RootRouterParts{*holders_, *clock, startRealtime});
    // The root's navigator: found on its scope by the screens and chrome around it, and handed
    // to the registry's services through the composition root's RootNavigator.
    router_ = router;
    Scope::provide<AppRouter>(this, router);
    if (sl.isRegistered<RootNavigator>()) sl.get<RootNavigator>()->attach(router);
    auto* shortcuts = new AppShortcuts(router, new AuthFlowProgressGate(auth_.get(), router));
    QWidget* top = shortcuts;
    if (sl.isRegistered<AuthFailureStream>()) {
        top = new AuthSessionGuard(*sl.get<AuthFailureStream>(), *clock, std::make_shared<RootGuardTargets>(auth_, router),
                                   shortcuts);
    }
    if (sl.isRegistered<SyncEngine>()) {
        connect(sl.get<SyncEngine>().get(), &SyncEngine::sessionRenewed, this, [router = QPointer<AppRouter>(router)] {
            flash(router, AppFlashStatus::info, QStringLiteral("The POS session's access was renewed."),
                  QStringLiteral("تم تجديد صلاحية جلسة نقطة البيع."));
        });
    }
    sayWhenSecretsAreUnstored(router);
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->addWidget(top);
    if (sl.isRegistered<OnscreenKeyboardVisibility>()) {
        std::shared_ptr<OnscreenKeyboardVisibility> visibility = sl.get<OnscreenKeyboardVisibility>();
        keyboard_ = new OnscreenKeyboardHost(*visibility, this);
        Scope::provide<OnscreenKeyboardHost>(this, keyboard_);
        connect(visibility.get(), &OnscreenKeyboardVisibility::changed, this,
                &MaterialContext::keyboardVisibilityChanged);
    }
    if (auto session = app_globals::appSessionBloc())
        connect(session.get(), &BlocBase::stateChanged, this, &MaterialContext::applyTenantColors);
    provideChromeHooks(std::move(checkForUpdates));
    QMetaObject::invokeMethod(this, &MaterialContext::applyTenantColors, Qt::QueuedConnection);
}

MaterialContext::~MaterialContext() = default;

void MaterialContext::sayWhenSecretsAreUnstored(AppRouter* router) {
    if (!sl.isRegistered<SecureStorage>()) return;
    auto* storage = dynamic_cast<CachingSecureStorage*>(sl.get<SecureStorage>().get());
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
    if (!storage->allStored()) say(false);
}

void MaterialContext::relayResubscriptions(WebSocketManager& manager) {
    if (relayed_ == &manager) return;
    relayed_ = &manager;
    connect(&manager, &WebSocketManager::linkRestored, this, [this] {
        if (holders_->isCreated<TasksBloc>()) holders_->get<TasksBloc>()->add(TasksResubscribed{});
        if (holders_->isCreated<NotificationsStramBloc>()) holders_->get<NotificationsStramBloc>()->resubscribed();
        if (holders_->isCreated<TicketChatBloc>()) holders_->get<TicketChatBloc>()->add(TicketChatResubscribed{});
    });
}

void MaterialContext::keyboardVisibilityChanged(bool visible) {
    const int covered = visible ? int(estimatedOnscreenKeyboardHeight(windowWidthOf(this))) : 0;
    layout_->setContentsMargins(0, 0, 0, covered);
}

GlobalSearchServices MaterialContext::globalSearchServices() {
    if (!sl.isRegistered<GlobalSearchBloc>()) return {};
    return {holders_->get<GlobalSearchBloc>(), sl.isRegistered<SearchVerifiers>() ? holders_->get<SearchVerifiers>() : nullptr};
}

void MaterialContext::provideChromeHooks(std::function<QCoro::Task<>()> checkForUpdates) {
    auto* hooks = new ChromeHooks(this);
    hooks->checkForUpdate = std::move(checkForUpdates);
    hooks->snapshot = [] {
        auto session = app_globals::appSessionBloc();
        return session ? session->state().snapshot : nullptr;
    };
    std::function<std::shared_ptr<AdminSessionBloc>()> admin;
    if (sl.isRegistered<AdminSessionBloc>()) admin = holders_->reader<AdminSessionBloc>();
    hooks->openAdminPanel = [admin](QWidget* context) {
        detached(AdminAccessGuard::openAdminPanel(context, admin ? admin() : nullptr));
    };
    hooks->signOut = [auth = std::weak_ptr<AuthBloc>(auth_)] {
        if (std::shared_ptr<AuthBloc> held = auth.lock()) held->add(AuthLogoutRequest{false});
    };
    hooks->updateVersion = [] {
        if (sl.isRegistered<LandingBloc>()) sl.get<LandingBloc>()->add(LandingUpdateVersion{});
    };
    hooks->goLanding = [router = router_](QWidget*) {
        if (router) router->go(AppRoute::landing);
    };
    hooks->showGlobalSearch = [self = QPointer<MaterialContext>(this)](QWidget* context) {
        if (self) detached(GlobalSearchModal::show(context, self->globalSearchServices()));
    };
    QPointer<MaterialContext> self = this;
    hooks->setLocale = [self](const QLocale& locale) {
        if (SettingsScope* s = self ? SettingsScope::maybeOf(self) : nullptr) s->setLocale(locale);
    };
    hooks->setThemeMode = [self](ThemeMode mode) {
        if (SettingsScope* s = self ? SettingsScope::maybeOf(self) : nullptr) s->setThemeMode(mode);
    };
    SettingMenuServices menu;
    menu.printer = []() -> std::shared_ptr<ThermalPrinterServiceContract> {
        return sl.isRegistered<ThermalPrinterServiceContract>() ? sl.get<ThermalPrinterServiceContract>() : nullptr;
    };
    menu.updateVersion = hooks->updateVersion;
    menu.clock = sl.get<Clock>();
    menu.openAdminPanel = hooks->openAdminPanel;
    hooks->settingMenuContent = [menu](QWidget* opener, const SettingModalOptions& options) -> QWidget* {
        return new SettingMenuContent(opener, options, menu);
    };
    if (auto session = app_globals::appSessionBloc())
        connect(session.get(), &BlocBase::stateChanged, hooks, &ChromeHooks::snapshotChanged);
    provideNotificationHooks(*hooks);
    provideTicketChatHooks(*hooks);
    hooks->provideOn(this);
}

void MaterialContext::provideNotificationHooks(ChromeHooks& hooks) {
    if (!sl.isRegistered<NotificationsStramBloc>()) return;
    // The inbox holder is made at the bell's first read and kept by the root for the run.
    QPointer<MaterialContext> self = this;
    QPointer<ChromeHooks> owner = &hooks;
    auto inbox = [self, owner]() -> NotificationsStramBloc* {
        if (!self) return nullptr;
        const bool made = self->holders_->isCreated<NotificationsStramBloc>();
        NotificationsStramBloc* bloc = self->holders_->get<NotificationsStramBloc>().get();
        if (!made && owner) {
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
    const std::function<NotificationScreenDeps()> screens = notification_screens::rootDeps(*holders_, *sl.get<Clock>());
    hooks.showNotificationList = [screens](QWidget* context) { notification_screens::showNotificationList(context, screens()); };
    hooks.getInboxNotifications = [inbox] {
        if (NotificationsStramBloc* bloc = inbox()) bloc->add(GetInboxNotifications{});
    };
}

// The ticket state holder is made with the root, above the navigator, so the chat button's
// ripple follows it from the start.
void MaterialContext::provideTicketChatHooks(ChromeHooks& hooks) {
    if (!sl.isRegistered<TicketChatBloc>()) return;
    const std::shared_ptr<TicketChatBloc> chats = holders_->get<TicketChatBloc>();
    QPointer<TicketChatBloc> bloc(chats.get());
    hooks.hasUnreadChats = [bloc] { return bloc && bloc->state().hasUnReadChats(); };
    hooks.ticketChatStarted = [bloc](bool createTicket, bool streaming) {
        if (bloc) bloc->add(TicketChatStarted{createTicket, streaming});
    };
    hooks.fetchTickets = [bloc](bool emitLoading) {
        if (bloc) bloc->add(TicketChatFetchTickets{emitLoading});
    };
    if (sl.isRegistered<TicketPanelServices>()) {
        std::shared_ptr<TicketPanelServices> services = sl.get<TicketPanelServices>();
        hooks.showChatModal = [services](QWidget* context) { ChatModal::show(context, *services); };
    }
    QPointer<ChromeHooks> target(&hooks);
    auto shown = std::make_shared<bool>(false);
    connect(chats.get(), &BlocBase::stateChanged, &hooks, [bloc, target, shown] {
        const bool unread = bloc && bloc->state().hasUnReadChats();
        if (!target || unread == *shown) return;
        *shown = unread;
        Q_EMIT target->unreadChatsChanged();
    });
}

void MaterialContext::applyTenantColors() {
    SettingsScope* settings = SettingsScope::maybeOf(this);
    if (!settings) return;
    auto session = app_globals::appSessionBloc();
    const AppSessionSnapshotPtr snapshot = session ? session->state().snapshot : nullptr;
    std::optional<std::pair<QColor, QColor>> brand;
    if (snapshot && snapshot->activeTenant) {
        const std::optional<QColor> primary = HexColor::tryFromHex(snapshot->activeTenant->primaryColor);
        const std::optional<QColor> secondary = HexColor::tryFromHex(snapshot->activeTenant->secondaryColor);
        if (primary && secondary) brand = std::make_pair(*primary, *secondary);
    }
    settings->setBrandColors(brand);
}
