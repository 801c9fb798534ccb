/*
 * Covers the service locator by itself and then the whole registry that init builds on it. The
 * locator tests register small local types and check when builders run, which errors name which
 * type, and in what order reset lets go. The container tests each start from a temporary profile
 * and an empty locator, usually await init, and then ask which services exist, which are shared
 * and whether they work over the same objects. Rows a test wants to replace or add, such as a
 * transport or a time service, are registered before the code that uses them runs.
 */
#include "injection_container/injection_container.h"

#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <vector>
#include <QUuid>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/auth/auth_failure_stream.h"
#include "core/auth/bearer_tokens.h"
#include "core/cache/cache_manager.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/networking/http_client_manager.h"
#include "core/networking/network_transport.h"
#include "core/networking/rest_client_http.h"
#include "core/services/audio/audio_player_singleton_notification.h"
#include "core/services/error_tracking/sentry_client.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "core/helpers/clock.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/sync/engine/sync_engine.h"
#include "core/sync/data_sources/sync_remote_data_source.h"
#include "app_setup/routing/root_router.h"
#include "core/state/root_holders.h"
#include "features/point_of_sale/pos_carts_registration.h"
#include "features/point_of_sale/pos_customers_registration.h"
#include "features/point_of_sale/pos_routes_registration.h"
#include "features/point_of_sale/application/pos_customer_use_case.h"
#include "features/point_of_sale/view/pages/pos_route_services.h"
#include "features/point_of_sale/view/pos_customers_bloc.h"
#include "support/await.h"
#include "support/await_catching.h"
#include "support/sntp_test_responder.h"
#include "support/temp_profile.h"
#include "ui_kit/widgets/onscreen_keyboard/onscreen_keyboard.h"

namespace {

// The serial tells one built object from another.
struct Widgetish {
    int serial = 0;
};
// Serves only as a type to look up; no test registers it.
struct NeverRegistered {};

TEST(ServiceLocatorTest, FactoriesBuildAnewAndLazySingletonsOnce) {
    ServiceLocator locator;
    // Counts the runs of both builders below, so one number shows what has been built in total.
    int built = 0;
    locator.registerFactory<Widgetish>([&built] { return std::make_shared<Widgetish>(Widgetish{++built}); });
    locator.registerLazySingleton<QString>([&built] {
        ++built;
        return std::make_shared<QString>(QStringLiteral("one"));
    });
    EXPECT_EQ(built, 0);  // nothing is built at registration

    // These two lookups run the factory twice, giving serials 1 and 2.
    auto a = locator.get<Widgetish>();
    auto b = locator.get<Widgetish>();
    EXPECT_NE(a, b);
    EXPECT_NE(a->serial, b->serial);

    // Asking isBuilt does not itself build the object, so it can be checked before the first
    // lookup.
    EXPECT_FALSE(locator.isBuilt<QString>());
    auto first = locator.get<QString>();
    auto second = locator.get<QString>();
    EXPECT_EQ(first, second);
    // Two factory runs and one singleton run; the second lookup of the text adds nothing.
    EXPECT_EQ(built, 3);
}

TEST(ServiceLocatorTest, UnknownTypesAndSecondRegistrationsAreErrorsNamingTheType) {
    ServiceLocator locator;
    EXPECT_FALSE(locator.isRegistered<NeverRegistered>());
    try {
        locator.get<NeverRegistered>();
        // FAIL returns from the test, so the handler below sees only what the lookup threw.
        FAIL() << "an unregistered lookup succeeded";
    } catch (const ServiceLocatorError& e) {
        // Looks for the type name anywhere in the message, which leaves the rest of the wording
        // free to change.
        EXPECT_NE(std::string(e.what()).find("NeverRegistered"), std::string::npos) << e.what();
    }
    locator.registerFactory<Widgetish>([] { return std::make_shared<Widgetish>(); });
    try {
        // The type alone is the key: a lazy singleton clashes with an earlier factory of the same
        // type although the kinds differ.
        locator.registerLazySingleton<Widgetish>([] { return std::make_shared<Widgetish>(); });
        FAIL() << "a second registration succeeded";
    } catch (const ServiceLocatorError& e) {
        EXPECT_NE(std::string(e.what()).find("Widgetish"), std::string::npos) << e.what();
    }
}

// A row missing under a feature fails the lookup that needs it, naming the missing type: the
// point of sale's customers without the order store that serves them, its screens without any.
TEST(ServiceLocatorTest, AMissingRowFailsTheLookupThatNeedsItNamingTheType) {
    struct Case {
        const char* name;
        std::function<void(ServiceLocator&)> registrations;
        std::function<void(ServiceLocator&)> lookup;
        // The type the error must name. It differs from the type looked up, because the failure
        // happens deeper, inside a builder that asks for its own parts.
        const char* missing;
    };
    const std::vector<Case> cases = {
        {"customers without their repository",
         [](ServiceLocator& l) {
             // The clock and the carts are registered so that the repository is the first row the
             // customers' chain finds missing.
             injection_container::registerClock(l);
             pos_carts_registration::registerAll(l);
             pos_customers_registration::registerAll(l);
         },
         [](ServiceLocator& l) { l.get<PosCustomersBloc>(); }, "PosCustomerRepository"},
        {"the screens' services alone", [](ServiceLocator& l) { pos_routes_registration::registerAll(l); },
         [](ServiceLocator& l) { l.get<PosRouteServices>(); }, "PosOrdersBloc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets an empty locator, so rows from one case cannot satisfy the next.
        ServiceLocator locator;
        c.registrations(locator);
        try {
            c.lookup(locator);
            // Records a failure without returning, so the remaining cases still run.
            ADD_FAILURE() << "the lookup succeeded";
        } catch (const ServiceLocatorError& e) {
            EXPECT_NE(std::string(e.what()).find(c.missing), std::string::npos) << e.what();
        }
    }
}

// The registry lets go of its services the last made first, so a service goes before those it was
// built from; an instance still held elsewhere lives on.
TEST(ServiceLocatorTest, ResetReleasesTheLastMadeFirst) {
    // Writes its name to a shared list when destroyed, which makes the order of release visible.
    struct Noted {
        Noted(QString n, QStringList* g, std::shared_ptr<Noted> f = {}) : name(std::move(n)), gone(g), from(std::move(f)) {}
        // A copy would note the same name a second time when it was destroyed.
        Noted(const Noted&) = delete;
        ~Noted() { *gone << name; }
        QString name;
        QStringList* gone;
        // Keeps the object this one was built from alive. Members are destroyed after the
        // destructor body, so the holder's name is noted before the held object can go, even when
        // this is the last reference.
        std::shared_ptr<Noted> from;
    };
    // The locator keeps one row per type, so three services need three types even though they
    // behave alike.
    struct First : Noted {
        using Noted::Noted;
    };
    struct Second : Noted {
        using Noted::Noted;
    };
    struct Third : Noted {
        using Noted::Noted;
    };
    // Declared before the locator and `kept`, so it outlives every object whose destructor writes
    // to it.
    QStringList gone;
    ServiceLocator locator;
    locator.registerLazySingleton<First>([&gone] { return std::make_shared<First>(QStringLiteral("first"), &gone); });
    // The lookup runs inside the builder, so First is finished before Second exists.
    locator.registerLazySingleton<Second>(
        [&] { return std::make_shared<Second>(QStringLiteral("second"), &gone, locator.get<First>()); });
    locator.registerLazySingleton<Third>([&gone] { return std::make_shared<Third>(QStringLiteral("third"), &gone); });
    locator.registerSingleton<QString>(std::make_shared<QString>(QStringLiteral("given")));
    // With the next line the build order becomes third, first, second. Reset goes through it
    // backwards: second, then first, then third.
    locator.get<Third>();
    locator.get<Second>();  // builds First on the way
    // Returns the object built above and adds a second owner, so reset drops only the registry's
    // share of it.
    std::shared_ptr<Third> kept = locator.get<Third>();

    locator.reset();
    EXPECT_EQ(gone, (QStringList{"second", "first"}));  // then the given text, and Third stays with `kept`
    // Reset removes the registrations too, not only the built objects.
    EXPECT_FALSE(locator.isRegistered<First>());
    EXPECT_TRUE(locator.registrations().empty());
    // The last owner lets go here, and only now does Third note its name.
    kept.reset();
    EXPECT_EQ(gone.back(), QStringLiteral("third"));
}

class InjectionContainerTest : public ::testing::Test {
protected:
    // Declared before the locator, so the profile is still there while the services that may hold
    // files in it are destroyed.
    TempProfile profile;
    ServiceLocator locator;
};

// Tells built rows from merely registered ones. The isBuilt checks stand before the first lookup
// in this test, because a lookup would build the service and hide what init had done.
TEST_F(InjectionContainerTest, InitBuildsTheSessionChainAndTheIdleSyncEngineOnly) {
    test_support::await(injection_container::init(locator));

    // The session chain and the sync engine exist ...
    EXPECT_TRUE(locator.isBuilt<PreferencesStore>());
    EXPECT_TRUE(locator.isBuilt<PreferencesDao>());
    EXPECT_TRUE(locator.isBuilt<AppSessionPrefs>());
    EXPECT_TRUE(locator.isBuilt<RestClientHttp>());
    EXPECT_TRUE(locator.isBuilt<AppDatabase>());
    EXPECT_TRUE(locator.isBuilt<TenantDao>());
    EXPECT_TRUE(locator.isBuilt<UserDao>());
    EXPECT_TRUE(locator.isBuilt<LocationDao>());
    EXPECT_TRUE(locator.isBuilt<CatalogDao>());
    EXPECT_TRUE(locator.isBuilt<OrdersDao>());
    EXPECT_TRUE(locator.isBuilt<SessionDao>());
    EXPECT_TRUE(locator.isBuilt<SyncDao>());
    EXPECT_TRUE(locator.isBuilt<AppSessionLocalDataSource>());
    EXPECT_TRUE(locator.isBuilt<AppSessionRemoteDataSource>());
    EXPECT_TRUE(locator.isBuilt<AppSessionRepository>());
    EXPECT_TRUE(locator.isBuilt<AppSessionBloc>());
    EXPECT_TRUE(locator.isBuilt<SyncRemoteDataSource>());
    EXPECT_TRUE(locator.isBuilt<SyncEngine>());
    // ... the rest waits for its first lookup.
    EXPECT_TRUE(locator.isRegistered<TrustedTimeService>());
    EXPECT_FALSE(locator.isBuilt<TrustedTimeService>());

    auto session = locator.get<AppSessionBloc>();
    // Init only queues the bootstrap, so the event loop has to turn before the state can be read.
    ASSERT_TRUE(test_support::waitUntil([&] { return session->hasBootstrapped(); }));  // queued by init
    EXPECT_EQ(session->state().status, AppSessionStatus::idle);
    EXPECT_EQ(session->state().snapshot, nullptr);  // no user is stored in an empty profile
    EXPECT_EQ(locator.get<AppSessionBloc>(), session);
    EXPECT_FALSE(locator.get<SyncEngine>()->isRunning());
    // The data access object must work over the registered store and not over a second one opened
    // on its own.
    EXPECT_EQ(locator.get<PreferencesDao>()->store(), locator.get<PreferencesStore>());

    // The session's bootstrap read the stored session: the file is open.
    EXPECT_TRUE(QFile::exists(AppDatabase::defaultDirectory() + QStringLiteral("/db.sqlite")));
}

// What the application root hands the point of sale's routes at start resolves over the whole
// registry, every state holder and use case present (a missing row would fail here, by name).
TEST_F(InjectionContainerTest, ThePointOfSalesScreensResolveOverTheWholeRegistry) {
    test_support::await(injection_container::init(locator));
    // A missing row throws in this lookup. The null checks below cover the other case, a field the
    // builder left unset.
    std::shared_ptr<PosRouteServices> pos = locator.get<PosRouteServices>();
    EXPECT_NE(pos->orders, nullptr);
    EXPECT_NE(pos->catalog, nullptr);
    EXPECT_NE(pos->customers, nullptr);
    EXPECT_NE(pos->scanner, nullptr);
    EXPECT_NE(pos->nearPay, nullptr);
    EXPECT_NE(pos->finalizer, nullptr);
    EXPECT_NE(pos->createOrder, nullptr);
    EXPECT_NE(pos->activeSession, nullptr);
    EXPECT_NE(pos->lastSequence, nullptr);
    EXPECT_NE(pos->reload, nullptr);
    // This part is a group held by value, so its members are checked one by one.
    EXPECT_NE(pos->closeSession.session, nullptr);
    EXPECT_NE(pos->closeSession.report, nullptr);
    // The customers' use case is the one their state holder works over.
    EXPECT_EQ(pos->customers->useCase(), locator.get<PosCustomerUseCase>());
    // A second lookup gives the same object, so the routes share one set of state holders.
    EXPECT_EQ(locator.get<PosRouteServices>(), pos);
}

// Every route gets its page from the feature that registers it, over the whole registry: the
// table's registrations find every row they check at start, and no route is left without a page.
TEST_F(InjectionContainerTest, TheFeaturesGiveEveryRouteItsPage) {
    test_support::await(injection_container::init(locator));
    // Declared before the router, which is given a reference to it, so the router is destroyed
    // first.
    RootHolders holders(locator);
    std::unique_ptr<AppRouter> router(buildRootRouter(nullptr, nullptr, RouteTable::of(locator),
                                                      RootRouterParts{holders, *locator.get<Clock>(), {}}));
    // Goes through the full list of routes, so a newly added route without a page fails here with
    // no change to the test, and the message names it.
    for (AppRoute route : AppRouteNavigation::all())
        EXPECT_TRUE(router->hasPage(route)) << AppRouteNavigation::describe(route).toStdString();
}

TEST_F(InjectionContainerTest, DataAccessObjectsAreTheDatabasesOwn) {
    test_support::await(injection_container::init(locator));
    // The reference stays valid after the temporary pointer is gone, because the registry keeps
    // the database alive.
    AppDatabase& database = *locator.get<AppDatabase>();
    // Addresses are compared, not contents: a separate object over the same database would behave
    // much alike but fail here.
    EXPECT_EQ(locator.get<LocationDao>().get(), &database.locationDao());
    EXPECT_EQ(locator.get<TenantDao>().get(), &database.tenantDao());
    EXPECT_EQ(locator.get<UserDao>().get(), &database.userDao());
    EXPECT_EQ(locator.get<CatalogDao>().get(), &database.catalogDao());
    EXPECT_EQ(locator.get<OrdersDao>().get(), &database.ordersDao());
    EXPECT_EQ(locator.get<SessionDao>().get(), &database.sessionDao());
    EXPECT_EQ(locator.get<SyncDao>().get(), &database.syncDao());
}

TEST_F(InjectionContainerTest, EachProcessWideServiceHasOneInstancePerRegistry) {
    injection_container::registerClock(locator);  // as the "errors" phase does
    injection_container::registerErrorTracking(locator);
    const auto sentry = locator.get<SentryClient>();
    // Init runs on a registry that already holds the clock and the error tracking rows. Since a
    // second registration of a type is an error, it has to leave those rows as they are.
    test_support::await(injection_container::init(locator));
    EXPECT_EQ(locator.get<SentryClient>(), sentry);  // init keeps the phase's client

    // Each of these lines looks the type up twice; a factory row would give two different
    // pointers.
    EXPECT_EQ(locator.get<HttpClientManager>(), locator.get<HttpClientManager>());
    EXPECT_EQ(locator.get<AuthFailureStream>(), locator.get<AuthFailureStream>());
    EXPECT_EQ(locator.get<TenantLogoCacheManager>(), locator.get<TenantLogoCacheManager>());
    EXPECT_EQ(locator.get<ItemImageCacheManager>(), locator.get<ItemImageCacheManager>());
    EXPECT_EQ(locator.get<AudioPlayerSingletonNotification>(), locator.get<AudioPlayerSingletonNotification>());
    EXPECT_EQ(locator.get<OnscreenKeyboardVisibility>(), locator.get<OnscreenKeyboardVisibility>());
    // The two image caches must be separate objects with separate store names, otherwise logos and
    // item images would share one store.
    EXPECT_NE(&locator.get<TenantLogoCacheManager>()->cache(), &locator.get<ItemImageCacheManager>()->cache());
    EXPECT_EQ(locator.get<TenantLogoCacheManager>()->cache().config().storeName, QStringLiteral("tenantLogoCache"));
    EXPECT_EQ(locator.get<ItemImageCacheManager>()->cache().config().storeName, QStringLiteral("itemImageCache"));

    // The REST client is built over the registered manager, which lives as long as it does.
    EXPECT_TRUE(locator.isBuilt<HttpClientManager>());

    // A second registry shares nothing with the first.
    ServiceLocator other;
    test_support::await(injection_container::init(other));
    EXPECT_NE(other.get<HttpClientManager>(), locator.get<HttpClientManager>());
    EXPECT_NE(other.get<AuthFailureStream>(), locator.get<AuthFailureStream>());
    EXPECT_NE(other.get<SentryClient>(), sentry);
}

TEST_F(InjectionContainerTest, TheSecureStorageReaderReadsTheRegisteredStorage) {
    test_support::await(injection_container::init(locator));
    // A keyring lies outside the temporary profile, so a fresh identifier in the key keeps this
    // run from meeting an entry left by another.
    const QString key = QStringLiteral("vanto.test.login.") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Without a keyring the write says it was not stored, and the value is still read back.
    (void)test_support::await(locator.get<SecureStorage>()->write(key, QStringLiteral("true")));
    // The value is written as the text "true" through the storage and read as a boolean through
    // the cache manager, which shows that both work over the same entry.
    EXPECT_EQ(test_support::await(locator.get<CacheManager>()->getBool(key)), true);
    // Now the other direction: removed through the cache manager, checked through the storage.
    // This also takes the test's entry away again.
    test_support::await(locator.get<CacheManager>()->remove(key));
    EXPECT_FALSE(test_support::await(locator.get<SecureStorage>()->contains(key)));
}

TEST_F(InjectionContainerTest, BearerTokensReachTheRegisteredHttpClientManager) {
    test_support::await(injection_container::init(locator));
    // One call has to update two places: the HTTP manager that holds the token for requests and
    // the secure storage that keeps it.
    test_support::await(locator.get<BearerTokens>()->setUserToken(QStringLiteral("user-token-7")));
    EXPECT_EQ(locator.get<HttpClientManager>()->userToken(), QStringLiteral("user-token-7"));
    EXPECT_EQ(test_support::await(locator.get<SecureStorage>()->read(BearerTokens::kUserTokenKey)),
              QStringLiteral("user-token-7"));
    // An absent value clears the token, and the manager then reports none at all, not an empty
    // text.
    test_support::await(locator.get<BearerTokens>()->setUserToken(std::nullopt));
    EXPECT_EQ(locator.get<HttpClientManager>()->userToken(), std::nullopt);
}

// Trusted time asks the public NTP servers unless the registered transport names others (a
// development build or a test on loopback).
TEST_F(InjectionContainerTest, TrustedTimeAsksTheTransportsTimeServersWhenItNamesAny) {
    struct Case {
        // Host and port pairs put on the transport; an empty list means it names no servers.
        std::vector<std::pair<QString, quint16>> named;
        // The list the time helper is expected to end up with.
        std::vector<NtpServer> asked;
    };
    // The first case names no server and expects the default list; the second names one on
    // loopback and expects just that one, with no defaults added.
    for (const Case& c : {Case{{}, UtcTimeHelper::defaultServers()},
                          Case{{{QStringLiteral("127.0.0.1"), 50123}}, {NtpServer{QStringLiteral("127.0.0.1"), 50123}}}}) {
        ServiceLocator registry;
        NetworkTransport transport{[] { return std::make_unique<QNetworkAccessManager>(); }};
        transport.timeServers = c.named;
        // Registered before init, which has to leave this row in place and read the time servers
        // from it.
        registry.registerSingleton<NetworkTransport>(std::make_shared<NetworkTransport>(transport));
        test_support::await(injection_container::init(registry));
        // Only the configured list is compared; no time is asked for, so the port needs no
        // listener.
        EXPECT_EQ(registry.get<UtcTimeHelper>()->servers(), c.asked);
        registry.reset();
    }
}

TEST_F(InjectionContainerTest, TheRestSideReadsTheSessionStateHoldersSnapshot) {
    test_support::await(injection_container::init(locator));
    auto source = locator.get<SessionSnapshotSource>();
    // No event turn runs between the two reads, so a bootstrap finishing later cannot change one
    // side and not the other.
    EXPECT_EQ(source->currentSnapshot(), locator.get<AppSessionBloc>()->currentSnapshot());
}

TEST_F(InjectionContainerTest, ASecondInitFailsOnItsFirstRegistration) {
    test_support::await(injection_container::init(locator));
    // Init is a coroutine, so its error is kept in the task; this form of await throws it again
    // where EXPECT_THROW can see it.
    EXPECT_THROW(test_support::awaitRethrowing(injection_container::init(locator)), ServiceLocatorError);
}

TEST_F(InjectionContainerTest, TheTrustedTimeSyncIsStartedWithoutWaitingForIt) {
    SntpTestResponder ntp;
    ntp.setOffsetMs(5000);
    // The time service is put together by hand here, without init, so it gets a store of its own
    // at an explicit path.
    auto store = test_support::await(PreferencesStore::open(Clock::system(), profile.path() + QStringLiteral("/prefs.json")));
    // The port is read when the builder runs, and the store is captured by value, so the service
    // shares ownership of it.
    locator.registerLazySingleton<TrustedTimeService>([&ntp, store] {
        auto utc = std::make_shared<UtcTimeHelper>(
            Clock::system(), std::vector<NtpServer>{{QStringLiteral("127.0.0.1"), ntp.port()}},
            [](QString, QString) -> QCoro::Task<> { co_return; });
        return std::make_shared<TrustedTimeService>(std::make_shared<PreferencesDaoImpl>(store), std::move(utc),
                                                    Clock::system());
    });

    // Not awaited, as the call is meant to return while the time request is still under way. It
    // needs only the time service row made above.
    injection_container::startTrustedTimeSync(locator);
    auto service = locator.get<TrustedTimeService>();
    // No event turn has run since the start, so an answer could not have been handled yet.
    EXPECT_FALSE(service->hasSynced());  // returned before the answer came
    ASSERT_TRUE(test_support::waitUntil([&service] { return service->hasSynced(); }));
    // The lookup above returned the service already started and did not set off a second request.
    EXPECT_EQ(ntp.requestCount(), 1);
}

}  // namespace
