#include "injection_container/injection_container.h"
#include "injection_container/search_sources.h"

#include "core/app_session/application/app_realtime_session.h"
#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_migration_store.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/auth/auth_failure_stream.h"
#include "core/auth/bearer_tokens.h"
#include "core/auth/token_preferences.h"
#include "core/cache/cache_manager.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/cache/caching_secure_storage.h"
#include "core/cache/keychain_secure_storage.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/migrations/migration_environment.h"
#include "core/helpers/clock.h"
#include "core/helpers/detached.h"
#include "core/networking/base_url_resolver.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/network_transport.h"
#include "core/networking/rest_client_http.h"
#include "core/services/audio/audio_player_singleton_notification.h"
#include "core/services/error_tracking/http_breadcrumbs.h"
#include "core/services/device/connectivity_monitor.h"
#include "core/routing/app_router.h"
#include "core/services/realtime/web_socket_manager.h"
#include "core/state/root_holders.h"
#include "core/services/realtime/web_socket_notification_service.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "core/sync/engine/item_quantity_realtime.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/pos_sync_session_gate.h"
#include "core/routing/root_navigator.h"
#include "features/attendance/attendance_registration.h"
#include "features/chats/chats_registration.h"
#include "features/chats/view/state/tickets_and_chats_bloc/ticket_chat_bloc.h"
#include "features/chats/view/state/web_socket_ticket_chats_service.h"
#include "features/design_system/design_system_registration.h"
#include "features/global_search/global_search_registration.h"
#include "features/inventory/inventory_registration.h"
#include "features/landing/landing_registration.h"
#include "features/location/location_registration.h"
#include "features/notifications/notifications_registration.h"
#include "features/notifications/view/state/notifications_stram_bloc.h"
#include "features/notifications/view/state/web_socket_notifications_service.h"
#include "features/orders_delivery/orders_delivery_registration.h"
#include "features/orders_management/orders_management_registration.h"
#include "features/point_of_sale/pos_printing_registration.h"
#include "features/point_of_sale/pos_routes_registration.h"
#include "features/task_management/task_management_registration.h"
#include "features/task_management/view/state/tasks_bloc.h"
#include "features/task_management/view/state/web_socket_task_service.h"
#include "features/admin/admin_registration.h"
#include "features/authenticate/authenticate_registration.h"
#include "features/point_of_sale/pos_carts_registration.h"
#include "features/point_of_sale/pos_customers_registration.h"
#include "features/point_of_sale/pos_orders_registration.h"
#include "features/point_of_sale/pos_sessions_registration.h"
#include "injection_container/web_socket_delivery_orders_service.h"
#include "injection_container/web_socket_location_orders_service.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace injection_container {

namespace {

// A data-access object as the database's own instance: it shares the database's lifetime.
template <class Dao>
void registerDao(ServiceLocator& l, Dao& (AppDatabase::*dao)()) {
    l.registerLazySingleton<Dao>([&l, dao] {
        std::shared_ptr<AppDatabase> database = l.get<AppDatabase>();
        Dao& own = (*database.*dao)();
        return std::shared_ptr<Dao>(database, &own);
    });
}

// An object that holds a reference into `dependency`: the dependency lives until it is gone.
template <class T, class Dependency>
std::shared_ptr<T> keeping(std::unique_ptr<T> object, std::shared_ptr<Dependency> dependency) {
    return std::shared_ptr<T>(object.release(), [dependency](T* owned) { delete owned; });
}

}  // namespace

void registerClock(ServiceLocator& locator) {
    if (!locator.isRegistered<Clock>()) locator.registerSingleton<Clock>(std::make_shared<SystemClock>());
}

void registerRootNavigator(ServiceLocator& locator) {
    if (!locator.isRegistered<RootNavigator>()) locator.registerSingleton<RootNavigator>(std::make_shared<RootNavigator>());
}

void registerErrorTracking(ServiceLocator& locator) {
    locator.registerLazySingleton<SentryClient>([&locator] {
        std::unique_ptr<QNetworkAccessManager> transport =
            locator.isRegistered<NetworkTransport>() ? locator.get<NetworkTransport>()->make() : nullptr;
        return std::make_shared<SentryClient>(*locator.get<Clock>(), std::move(transport));
    });
}

QCoro::Task<> init() { co_await init(sl); }

QCoro::Task<> init(ServiceLocator& locator) {
    registerClock(locator);
    registerRootNavigator(locator);
    if (!locator.isRegistered<SentryClient>()) registerErrorTracking(locator);  // a start without the "errors" phase
    registerFeatures(locator);
    registerCoreBeforePreferences(locator);
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open(*locator.get<Clock>());
    locator.registerSingleton<PreferencesStore>(std::move(store));
    registerCore(locator);
    recordHttpBreadcrumbs(locator.get<HttpClientManager>()->client(), *locator.get<SentryClient>());

    // The eager lookups: the session chain (its state holder queues the bootstrap), then the
    // sync engine, whose timers start once a bound device is seen. The database file opens at its first query.
    locator.get<AppSessionBloc>();
    std::weak_ptr<SyncEngine> engine = locator.get<SyncEngine>();
    // A bound device with a completed bootstrap drains its outbox at once and starts both timers.
    auto gate = std::make_shared<PosSyncSessionGate>(locator.get<AppSessionBloc>(), [engine](int) {
        if (std::shared_ptr<SyncEngine> sync = engine.lock()) detached(sync->resume());
    });
    gate->start();
    locator.registerSingleton<PosSyncSessionGate>(std::move(gate));
}

void registerFeatures(ServiceLocator& locator) {
    // Each feature adds its rows here, in this order, as it joins the application:
    //  1. feature state holders, use cases, the orders-management stack and the catalog use case;
    registerGlobalSearch(locator);
    registerAuthenticate(locator);
    registerAdmin(locator);
    registerLocation(locator);
    registerAttendance(locator);
    registerNotifications(locator);
    registerChats(locator);
    registerTaskManagement(locator);
    // The landing's tasks module starts from a reset of the root's tasks.
    registerLanding(locator, LandingLinks{[](RootHolders& holders) {
        const std::function<std::shared_ptr<TasksBloc>()> tasks = holders.reader<TasksBloc>();
        return std::function<void()>([tasks] { tasks()->add(TasksInitialEvent{}); });
    }});
    registerInventory(locator);
    registerOrdersManagement(locator);
    //  2. the delivery feature's own registration;
    registerOrdersDelivery(locator);
    //  3. point-of-sale and inventory use cases, repositories, data sources, state holders,
    //     the receipt and report documents and the printer configuration store;
    pos_carts_registration::registerAll(locator);
    pos_sessions_registration::registerAll(locator);
    pos_orders_registration::registerAll(locator);
    pos_customers_registration::registerAll(locator);
    pos_printing_registration::registerPrinterConfig(locator);
    //  4. the thermal print service's printer configuration source; 5. the form-factor detection;
    pos_printing_registration::configurePrinting(locator);
    //  6. the POS printer service, the card terminal and its state holder.
    pos_printing_registration::registerPrinterService(locator);
    // What the point of sale's screens are handed.
    pos_routes_registration::registerAll(locator);
    //  7. the command palette's searches over the orders and customers use cases;
    registerSearchSources(locator);
    //  8. the kit's showcases.
    registerDesignSystem(locator);
}

void registerCoreBeforePreferences(ServiceLocator& l) {
    // The process-wide services the features share.
    l.registerLazySingleton<AuthFailureStream>([] { return std::make_shared<AuthFailureStream>(); });
    l.registerLazySingleton<HttpClientManager>([&l] {
        std::shared_ptr<AuthFailureStream> failures = l.get<AuthFailureStream>();
        std::unique_ptr<QNetworkAccessManager> transport =
            l.isRegistered<NetworkTransport>() ? l.get<NetworkTransport>()->make() : nullptr;
        return keeping(std::make_unique<HttpClientManager>(*failures, std::move(transport), *l.get<Clock>()), failures);
    });
    // The picture caches download through the program's transport too (made where each
    // cache's downloads run: the UI thread and the cache's own fetching thread).
    auto pictureNetwork = [&l]() -> ImageFileCache::NetworkFactory {
        if (!l.isRegistered<NetworkTransport>()) return {};
        return l.get<NetworkTransport>()->make;
    };
    l.registerLazySingleton<TenantLogoCacheManager>([&l, pictureNetwork] {
        return std::make_shared<TenantLogoCacheManager>(
            std::make_shared<ImageFileCache>(TenantLogoCacheManager::config(), *l.get<Clock>(), pictureNetwork()));
    });
    l.registerLazySingleton<ItemImageCacheManager>([&l, pictureNetwork] {
        return std::make_shared<ItemImageCacheManager>(
            std::make_shared<ImageFileCache>(ItemImageCacheManager::config(), *l.get<Clock>(), pictureNetwork()));
    });
    l.registerLazySingleton<AudioPlayerSingletonNotification>(
        [] { return std::make_shared<AudioPlayerSingletonNotification>(); });
    l.registerLazySingleton<OnscreenKeyboardVisibility>([] { return std::make_shared<OnscreenKeyboardVisibility>(); });

    // The current session as the REST side reads it: looked up at each read, so that the REST
    // client never needs the session state holder built first (which itself needs the client).
    l.registerLazySingleton<SessionSnapshotSource>([&l] {
        return std::make_shared<FunctionSnapshotSource>([&l]() -> AppSessionSnapshotPtr {
            return l.isBuilt<AppSessionBloc>() ? l.get<AppSessionBloc>()->currentSnapshot() : nullptr;
        });
    });
    // The one REST client, over the manager's HTTP client.
    l.registerLazySingleton<RestClientHttp>([&l] {
        std::shared_ptr<HttpClientManager> manager = l.get<HttpClientManager>();
        return keeping(std::make_unique<RestClientHttp>(manager->client(), l.get<BaseUrlResolver>(),
                                                        l.get<SessionSnapshotSource>()),
                       manager);
    });
}

void registerCore(ServiceLocator& l) {
    l.registerLazySingleton<PreferencesDao>(
        [&l] { return std::make_shared<PreferencesDaoImpl>(l.get<PreferencesStore>()); });
    // One caching store over the keyring for every credential (tokens, saved password, keys).
    l.registerLazySingleton<SecureStorage>(
        [&l] { return std::make_shared<CachingSecureStorage>(std::make_shared<KeychainSecureStorage>(), l.get<Clock>()); });
    // The bearer tokens: in memory in the HTTP client manager, persisted in secure storage.
    l.registerLazySingleton<BearerTokens>([&l] {
        std::shared_ptr<HttpClientManager> manager = l.get<HttpClientManager>();
        auto preferences = std::make_shared<PreferencesTokenPreferences>(l.get<PreferencesDao>());
        return keeping(std::make_unique<BearerTokens>(*manager, l.get<SecureStorage>(), std::move(preferences)),
                       manager);
    });
    // The reader of earlier releases' secure-storage items, for the database migrations.
    l.registerLazySingleton<CacheManager>([&l] { return std::make_shared<CacheManager>(l.get<SecureStorage>()); });
    // Trusted time: one NTP helper, shared by the trusted-time service and the attendance QR
    // tokens; NTP failures go to error tracking with the session's location.
    l.registerLazySingleton<UtcTimeHelper>([&l] {
        auto snapshots = l.get<SessionSnapshotSource>();
        auto sentry = l.get<SentryClient>();
        std::vector<NtpServer> servers;
        if (l.isRegistered<NetworkTransport>())
            for (const auto& [host, port] : l.get<NetworkTransport>()->timeServers) servers.push_back(NtpServer{host, port});
        if (servers.empty()) servers = UtcTimeHelper::defaultServers();
        return std::make_shared<UtcTimeHelper>(*l.get<Clock>(), std::move(servers),
                                               UtcTimeHelper::errorTrackingReporter(*sentry, snapshots.get()));
    });
    l.registerLazySingleton<TrustedTimeService>([&l] {
        return std::make_shared<TrustedTimeService>(l.get<PreferencesDao>(), l.get<UtcTimeHelper>(), *l.get<Clock>());
    });
    // The local database, opened at its first query; its key lives in secure storage.
    l.registerLazySingleton<AppDatabase>([&l] {
        std::shared_ptr<SecureStorage> storage = l.get<SecureStorage>();
        AppDatabase::Options options;
        options.secureStorage = storage.get();
        // The upgrade of an older file reaches the session entries and the legacy secure items.
        options.migrations = std::make_shared<MigrationEnvironment>(MigrationEnvironment{
            std::make_shared<AppSessionMigrationStore>(l.get<AppSessionPrefs>()), storage,
            std::make_shared<ErrorTrackingMigrationReporter>(l.get<SentryClient>())});
        return keeping(std::make_unique<AppDatabase>(std::move(options), *l.get<Clock>()), storage);
    });
    // The session state holder: its bootstrap loads the stored tokens into the REST client first.
    l.registerLazySingleton<AppSessionBloc>([&l] {
        AppSessionBloc::Collaborators collaborators{l.get<BearerTokens>(), l.get<HttpClientManager>(),
                                                    l.get<TenantLogoCacheManager>()};
        return std::make_shared<AppSessionBloc>(l.get<AppSessionRepository>(), std::move(collaborators));
    });
    // The realtime socket over the session: created, bound and connected at its first lookup.
    l.registerLazySingleton<RealtimeSession>([&l] {
        auto bloc = l.get<AppSessionBloc>();
        return std::make_shared<AppRealtimeSession>(std::move(bloc), l.get<HttpClientManager>(), l.get<AppSessionPrefs>());
    });
    // Whether the network is reachable, as a stream.
    l.registerLazySingleton<ConnectivityMonitor>([] { return std::make_shared<NetworkConnectivityMonitor>(); });
    l.registerLazySingleton<WebSocketNotificationService>([&l] {
        auto dispatch = std::make_shared<WebSocketNotificationService>();
        attachRealtimeHandlers(l, *dispatch);
        return dispatch;
    });
    l.registerLazySingleton<WebSocketManager>([&l] {
        std::shared_ptr<RealtimeSession> session = l.get<RealtimeSession>();
        std::shared_ptr<WebSocketNotificationService> dispatch = l.get<WebSocketNotificationService>();
        WebSocketManagerConfig config = WebSocketManagerConfig::fromEnv();
        if (l.isRegistered<NetworkTransport>()) {
            const std::shared_ptr<NetworkTransport> transport = l.get<NetworkTransport>();
            config.network = transport->make;
            if (transport->socketUrl) config.socketUrl = transport->socketUrl(QUrl(config.socketUrl)).toString();
        }
        auto* manager = new WebSocketManager(*session, *dispatch, *l.get<Clock>(), std::move(config));
        manager->start();
        return std::shared_ptr<WebSocketManager>(manager, [session, dispatch](WebSocketManager* owned) { delete owned; });
    });
    // The database's own data-access objects.
    registerDao<CatalogDao>(l, &AppDatabase::catalogDao);
    registerDao<OrdersDao>(l, &AppDatabase::ordersDao);
    registerDao<SessionDao>(l, &AppDatabase::sessionDao);
    registerDao<SyncDao>(l, &AppDatabase::syncDao);
    registerDao<TenantDao>(l, &AppDatabase::tenantDao);
    registerDao<UserDao>(l, &AppDatabase::userDao);
    registerDao<LocationDao>(l, &AppDatabase::locationDao);
    // The session chain: its typed preferences, the base URLs, the local and remote sources.
    l.registerLazySingleton<AppSessionPrefs>(
        [&l] { return std::make_shared<AppSessionPrefs>(l.get<PreferencesDao>(), l.get<SecureStorage>()); });
    l.registerLazySingleton<BaseUrlResolver>(
        [&l] { return std::make_shared<BaseUrlResolver>(l.get<SessionSnapshotSource>()); });
    l.registerLazySingleton<AppSessionLocalDataSource>([&l] {
        auto database = l.get<AppDatabase>();
        auto tenantDao = l.get<TenantDao>();
        auto userDao = l.get<UserDao>();
        auto locationDao = l.get<LocationDao>();
        return std::make_shared<AppSessionLocalDataSource>(std::move(database), std::move(tenantDao),
                                                           std::move(userDao), std::move(locationDao),
                                                           l.get<AppSessionPrefs>(), *l.get<Clock>());
    });
    l.registerLazySingleton<AppSessionRemoteDataSource>(
        [&l] { return std::make_shared<AppSessionRemoteDataSourceImpl>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<AppSessionRepository>([&l] {
        auto local = l.get<AppSessionLocalDataSource>();
        return std::make_shared<AppSessionRepositoryImpl>(std::move(local), l.get<AppSessionRemoteDataSource>());
    });
    // The sync engine over the database's objects and the sync endpoints; no timer runs yet.
    l.registerLazySingleton<SyncRemoteDataSource>(
        [&l] { return std::make_shared<SyncRemoteDataSource>(l.get<RestClientHttp>()); });
    l.registerLazySingleton<SyncEngine>([&l] {
        auto database = l.get<AppDatabase>();
        auto syncDao = l.get<SyncDao>();
        auto catalogDao = l.get<CatalogDao>();
        auto ordersDao = l.get<OrdersDao>();
        auto sessionDao = l.get<SessionDao>();
        auto remote = l.get<SyncRemoteDataSource>();
        return std::make_shared<SyncEngine>(std::move(catalogDao), std::move(database), std::move(ordersDao),
                                            std::move(remote), std::move(sessionDao), std::move(syncDao),
                                            l.get<ItemImageCacheManager>().get(), *l.get<Clock>());
    });
}

void attachRealtimeHandlers(ServiceLocator& l, WebSocketNotificationService& dispatch) {
    // One row per adapter, in dispatch order; the dispatch guards each one on its own.
    //  1. store orders and sub-orders;
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::orderManagement),
                             [&l](const QJsonObject& message) { WebSocketLocationOrdersService::handleOrders(l, message); });
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::suborderManagement), [&l](const QJsonObject& message) {
        WebSocketLocationOrdersService::handleSubOrders(l, message);
    });
    //  2. delivery orders and sub-orders;
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::orderManagement),
                             [&l](const QJsonObject& message) { WebSocketDeliveryOrdersService::handleOrders(l, message); });
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::suborderManagement), [&l](const QJsonObject& message) {
        WebSocketDeliveryOrdersService::handleSubOrders(l, message);
    });
    //  3. live notifications, to the root's inbox above the navigator (none before it exists);
    std::shared_ptr<RootNavigator> root = l.get<RootNavigator>();
    dispatch.registerHandler(QString::fromLatin1(realtime_feature::notifications), [root](const QJsonObject& message) {
        web_socket_notifications::handleNotification(message, [root]() -> std::shared_ptr<NotificationsStramBloc> {
            AppRouter* navigator = root->router();
            return navigator ? RootHolders::readIfRegistered<NotificationsStramBloc>(navigator) : nullptr;
        });
    });
    //  4. item quantities, to the sync engine's pull side;
    std::shared_ptr<SyncEngine> sync = l.get<SyncEngine>();
    item_quantity_realtime::registerHandler(dispatch, std::shared_ptr<PullEngine>(sync, &sync->pullEngine()),
                                            *l.get<Clock>());
    //  5. tickets and their messages, to the root's ticket state holder (none before a navigator);
    WebSocketTicketChatsService::registerHandlers(dispatch, [root]() -> std::shared_ptr<TicketChatBloc> {
        AppRouter* navigator = root->router();
        return navigator ? RootHolders::read<TicketChatBloc>(navigator) : nullptr;
    });
    //  6. tasks and their comments, to the root's tasks state holder (none before a navigator).
    WebSocketTaskService::registerHandlers(dispatch, [root]() -> std::shared_ptr<TasksBloc> {
        AppRouter* navigator = root->router();
        return navigator ? RootHolders::read<TasksBloc>(navigator) : nullptr;
    });
}

void startTrustedTimeSync(ServiceLocator& locator) {
    std::shared_ptr<TrustedTimeService> service = locator.get<TrustedTimeService>();
    detached([](std::shared_ptr<TrustedTimeService> service) -> QCoro::Task<> { co_await service->sync(); }(
        std::move(service)));
}

}  // namespace injection_container
