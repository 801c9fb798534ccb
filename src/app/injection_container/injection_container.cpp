#include "injection_container/injection_container.h"

#include "core/app_session/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_migration_store.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/app_session_remote_data_source.h"
#include "core/app_session/app_session_repository.h"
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
#include "core/networking/rest_client_http.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_remote_data_source.h"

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

}  // namespace

QCoro::Task<> init() { co_await init(sl); }

QCoro::Task<> init(ServiceLocator& locator) {
    registerFeatures(locator);
    registerCoreBeforePreferences(locator);
    std::shared_ptr<PreferencesStore> store = co_await PreferencesStore::open();
    locator.registerSingleton<PreferencesStore>(std::move(store));  // C2
    registerCore(locator);

    // The eager lookups: the session chain (its state holder queues the bootstrap), then the
    // sync engine, which starts no timer. The database file opens at its first query.
    locator.get<AppSessionBloc>();
    locator.get<SyncEngine>();
}

void registerFeatures(ServiceLocator& /*locator*/) {
    // Each feature adds its rows here, in this order, as it joins the application:
    //  1. feature state holders, use cases, the orders-management stack and the catalog use case;
    //  2. the delivery feature's own registration;
    //  3. point-of-sale and inventory use cases, repositories, data sources, state holders,
    //     the receipt and report documents and the printer configuration store;
    //  4. the thermal print service's printer configuration source;
    //  5. the form-factor detection;
    //  6. the POS printer service, the card terminal and its state holder.
}

void registerCoreBeforePreferences(ServiceLocator& l) {
    // The current session as the REST side reads it: looked up at each read, so that the REST
    // client never needs the session state holder built first (which itself needs the client).
    l.registerLazySingleton<SessionSnapshotSource>([&l] {
        return std::make_shared<FunctionSnapshotSource>([&l]() -> AppSessionSnapshotPtr {
            return l.isBuilt<AppSessionBloc>() ? l.get<AppSessionBloc>()->currentSnapshot() : nullptr;
        });
    });
    l.registerLazySingleton<RestClientHttp>([&l] {
        return std::make_shared<RestClientHttp>(HttpClientManager::instance().client(), l.get<BaseUrlResolver>(),
                                                l.get<SessionSnapshotSource>());
    });  // C1
}

void registerCore(ServiceLocator& l) {
    l.registerLazySingleton<PreferencesDao>(
        [&l] { return std::make_shared<PreferencesDaoImpl>(l.get<PreferencesStore>()); });  // C3
    // One caching store over the keyring for every credential (tokens, saved password, keys).
    l.registerLazySingleton<SecureStorage>(
        [] { return std::make_shared<CachingSecureStorage>(std::make_shared<KeychainSecureStorage>()); });
    l.registerLazySingleton<TrustedTimeService>([&l] {
        auto snapshots = l.get<SessionSnapshotSource>();
        auto utcTime = std::make_shared<UtcTimeHelper>(Clock::system(), UtcTimeHelper::defaultServers(),
                                                       UtcTimeHelper::errorTrackingReporter(snapshots.get()));
        return std::make_shared<TrustedTimeService>(l.get<PreferencesDao>(), std::move(utcTime), Clock::system());
    });  // C4
    l.registerLazySingleton<AppDatabase>([&l] {
        AppDatabase::Options options;
        options.secureStorage = l.get<SecureStorage>().get();  // the registry keeps it for the run
        // The upgrade of an older file reaches the session entries and the legacy secure items.
        options.migrations = std::make_shared<MigrationEnvironment>(
            MigrationEnvironment{std::make_shared<AppSessionMigrationStore>(l.get<AppSessionPrefs>()),
                                 l.get<SecureStorage>(), std::make_shared<ErrorTrackingMigrationReporter>()});
        return std::make_shared<AppDatabase>(std::move(options));
    });  // C5
    l.registerLazySingleton<AppSessionBloc>(
        [&l] { return std::make_shared<AppSessionBloc>(l.get<AppSessionRepository>()); });  // C6
    registerDao<CatalogDao>(l, &AppDatabase::catalogDao);    // C7
    registerDao<OrdersDao>(l, &AppDatabase::ordersDao);      // C8
    registerDao<SessionDao>(l, &AppDatabase::sessionDao);    // C9
    registerDao<SyncDao>(l, &AppDatabase::syncDao);          // C10
    registerDao<TenantDao>(l, &AppDatabase::tenantDao);      // C11
    registerDao<UserDao>(l, &AppDatabase::userDao);          // C12
    registerDao<LocationDao>(l, &AppDatabase::locationDao);  // C13
    l.registerLazySingleton<AppSessionPrefs>(
        [&l] { return std::make_shared<AppSessionPrefs>(l.get<PreferencesDao>(), l.get<SecureStorage>()); });  // C14
    l.registerLazySingleton<BaseUrlResolver>(
        [&l] { return std::make_shared<BaseUrlResolver>(l.get<SessionSnapshotSource>()); });  // C15
    l.registerLazySingleton<AppSessionLocalDataSource>([&l] {
        auto database = l.get<AppDatabase>();
        auto tenantDao = l.get<TenantDao>();
        auto userDao = l.get<UserDao>();
        auto locationDao = l.get<LocationDao>();
        return std::make_shared<AppSessionLocalDataSource>(std::move(database), std::move(tenantDao),
                                                           std::move(userDao), std::move(locationDao),
                                                           l.get<AppSessionPrefs>());
    });  // C16
    l.registerLazySingleton<AppSessionRemoteDataSource>(
        [&l] { return std::make_shared<AppSessionRemoteDataSourceImpl>(l.get<RestClientHttp>()); });  // C17
    l.registerLazySingleton<AppSessionRepository>([&l] {
        auto local = l.get<AppSessionLocalDataSource>();
        return std::make_shared<AppSessionRepositoryImpl>(std::move(local), l.get<AppSessionRemoteDataSource>());
    });  // C18
    l.registerLazySingleton<SyncRemoteDataSource>(
        [&l] { return std::make_shared<SyncRemoteDataSource>(l.get<RestClientHttp>()); });  // C19
    l.registerLazySingleton<SyncEngine>([&l] {
        auto database = l.get<AppDatabase>();
        auto syncDao = l.get<SyncDao>();
        auto catalogDao = l.get<CatalogDao>();
        auto ordersDao = l.get<OrdersDao>();
        auto sessionDao = l.get<SessionDao>();
        auto remote = l.get<SyncRemoteDataSource>();
        return std::make_shared<SyncEngine>(std::move(catalogDao), std::move(database), std::move(ordersDao),
                                            std::move(remote), std::move(sessionDao), std::move(syncDao));
    });  // C20
}

void startTrustedTimeSync(ServiceLocator& locator) {
    std::shared_ptr<TrustedTimeService> service = locator.get<TrustedTimeService>();
    detached([](std::shared_ptr<TrustedTimeService> service) -> QCoro::Task<> { co_await service->sync(); }(
        std::move(service)));
}

}  // namespace injection_container
