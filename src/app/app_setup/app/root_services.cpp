/*
 * Turns the service registry into the bundle the application root is built with. Services needed
 * at once are taken while fromRegistry() runs; the others become readers that query the registry
 * at each call. The holders are made first, because the sign-in holder and global search come out
 * of them and not straight from the registry. The readers keep a reference to the registry, which
 * therefore has to outlive the bundle.
 */
#include "app_setup/app/root_services.h"

#include "core/app_session/application/app_session_bloc.h"
#include "core/auth/auth_failure_stream.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "core/routing/root_navigator.h"
#include "core/routing/route_table.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/printing/thermal_printer_service_contract.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/state/root_holders.h"
#include "core/sync/engine/sync_engine.h"
#include "features/admin/view/admin_session_bloc.h"
#include "features/authenticate/view/auth_bloc.h"
#include "features/chats/view/pages/ticket_panel_services.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/global_search/domain/search_verifiers.h"
#include "features/global_search/view/state/global_search_bloc.h"
#include "features/landing/view/landing_bloc.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "ui_kit/layout/device_type_detector.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {

// The registry's T, or none where this build registers no T.
template <class T>
std::shared_ptr<T> registered(ServiceLocator& registry) {
    return registry.isRegistered<T>() ? registry.get<T>() : nullptr;
}

// A reader of the registry's T at each call, or none where this build registers no T.
template <class T>
std::function<std::shared_ptr<T>()> readerOf(ServiceLocator& registry) {
    // Registration is asked once, here. An empty function stands for an absent service, so callers
    // test the reader before calling it, and a T registered later does not fill a reader already
    // made empty.
    if (!registry.isRegistered<T>()) return {};
    return [&registry] { return registry.get<T>(); };
}

}  // namespace

// These four are defaulted here and not in the header, because destroying the unique_ptr to
// RootHolders needs the complete type, which the header only forward-declares.
RootServices::RootServices() = default;
RootServices::RootServices(RootServices&&) noexcept = default;
RootServices& RootServices::operator=(RootServices&&) noexcept = default;
RootServices::~RootServices() = default;

RootServices RootServices::fromRegistry(ServiceLocator& registry) {
    RootServices s;
    const std::shared_ptr<DeviceTypeDetector> device = registered<DeviceTypeDetector>(registry);
    // Without a registered detector the device counts as no tablet.
    s.tablet = device && device->isTablet();
    s.holders = std::make_unique<RootHolders>(registry);
    // Moving the bundle hands over the same RootHolders object, so this raw pointer stays good in
    // the search lambda below for as long as the holders live.
    RootHolders* holders = s.holders.get();
    s.clock = registry.get<Clock>();
    // The registry makes a sign-in holder per lookup: the root keeps one, which its router
    // watches and its sign-in pages drive.
    if (registry.isRegistered<AuthBloc>()) s.auth = holders->get<AuthBloc>();
    s.session = registered<AppSessionBloc>(registry);
    s.routes = &RouteTable::of(registry);
    s.admin = readerOf<AdminSessionBloc>(registry);
    s.navigator = readerOf<RootNavigator>(registry);
    s.authFailures = readerOf<AuthFailureStream>(registry);
    s.sync = readerOf<SyncEngine>(registry);
    s.keyboard = readerOf<OnscreenKeyboardVisibility>(registry);
    s.secrets = readerOf<SecureStorage>(registry);
    // Making the reader looks nothing up, so gathering the services does not open the realtime
    // link.
    s.realtime = readerOf<WebSocketManager>(registry);
    s.errorTracking = readerOf<SentryClient>(registry);
    s.queuedSales = readerOf<SyncDao>(registry);
    s.landing = readerOf<LandingBloc>(registry);
    s.printer = readerOf<ThermalPrinterServiceContract>(registry);
    if (registry.isRegistered<GlobalSearchBloc>()) {
        // Verifiers are optional: with the search holder registered but no verifiers, a call
        // returns the holder and null; without the search holder, globalSearch itself stays empty.
        const bool verified = registry.isRegistered<SearchVerifiers>();
        s.globalSearch = [holders, verified]() -> GlobalSearchServices {
            return {holders->get<GlobalSearchBloc>(), verified ? holders->get<SearchVerifiers>() : nullptr};
        };
    }
    s.notifications = registry.isRegistered<NotificationsStramBloc>();
    s.ticketChats = registry.isRegistered<TicketChatBloc>();
    s.ticketPanel = readerOf<TicketPanelServices>(registry);
    return s;
}
