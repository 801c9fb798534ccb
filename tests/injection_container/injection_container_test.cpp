#include "injection_container/injection_container.h"

#include <gtest/gtest.h>

#include <QFile>

#include "core/app_session/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/app_session_remote_data_source.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/networking/rest_client_http.h"
#include "core/services/trusted_time/trusted_time_service.h"
#include "core/services/trusted_time/utc_time_helper.h"
#include "core/helpers/clock.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/sync/sync_engine.h"
#include "core/sync/sync_remote_data_source.h"
#include "support/await.h"
#include "support/await_catching.h"
#include "support/sntp_test_responder.h"
#include "support/temp_profile.h"

namespace {

struct Widgetish {
    int serial = 0;
};
struct NeverRegistered {};

TEST(ServiceLocatorTest, FactoriesBuildAnewAndLazySingletonsOnce) {
    ServiceLocator locator;
    int built = 0;
    locator.registerFactory<Widgetish>([&built] { return std::make_shared<Widgetish>(Widgetish{++built}); });
    locator.registerLazySingleton<QString>([&built] {
        ++built;
        return std::make_shared<QString>(QStringLiteral("one"));
    });
    EXPECT_EQ(built, 0);  // nothing is built at registration

    auto a = locator.get<Widgetish>();
    auto b = locator.get<Widgetish>();
    EXPECT_NE(a, b);
    EXPECT_NE(a->serial, b->serial);

    EXPECT_FALSE(locator.isBuilt<QString>());
    auto first = locator.get<QString>();
    auto second = locator.get<QString>();
    EXPECT_EQ(first, second);
    EXPECT_EQ(built, 3);
}

TEST(ServiceLocatorTest, UnknownTypesAndSecondRegistrationsAreErrorsNamingTheType) {
    ServiceLocator locator;
    EXPECT_FALSE(locator.isRegistered<NeverRegistered>());
    try {
        locator.get<NeverRegistered>();
        FAIL() << "an unregistered lookup succeeded";
    } catch (const ServiceLocatorError& e) {
        EXPECT_NE(std::string(e.what()).find("NeverRegistered"), std::string::npos) << e.what();
    }
    locator.registerFactory<Widgetish>([] { return std::make_shared<Widgetish>(); });
    try {
        locator.registerLazySingleton<Widgetish>([] { return std::make_shared<Widgetish>(); });
        FAIL() << "a second registration succeeded";
    } catch (const ServiceLocatorError& e) {
        EXPECT_NE(std::string(e.what()).find("Widgetish"), std::string::npos) << e.what();
    }
}

class InjectionContainerTest : public ::testing::Test {
protected:
    TempProfile profile;
    ServiceLocator locator;
};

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
    EXPECT_TRUE(session->hasBootstrapped());
    EXPECT_EQ(session->state().status, AppSessionStatus::idle);
    EXPECT_EQ(session->state().snapshot, nullptr);  // no user is stored in an empty profile
    EXPECT_EQ(locator.get<AppSessionBloc>(), session);
    EXPECT_FALSE(locator.get<SyncEngine>()->isRunning());
    EXPECT_EQ(locator.get<PreferencesDao>()->store(), locator.get<PreferencesStore>());

    // The database is built over an executor that has not touched the file yet.
    EXPECT_FALSE(QFile::exists(AppDatabase::defaultDirectory() + QStringLiteral("/db.sqlite")));
}

TEST_F(InjectionContainerTest, DataAccessObjectsAreTheDatabasesOwn) {
    test_support::await(injection_container::init(locator));
    AppDatabase& database = *locator.get<AppDatabase>();
    EXPECT_EQ(locator.get<LocationDao>().get(), &database.locationDao());
    EXPECT_EQ(locator.get<TenantDao>().get(), &database.tenantDao());
    EXPECT_EQ(locator.get<UserDao>().get(), &database.userDao());
    EXPECT_EQ(locator.get<CatalogDao>().get(), &database.catalogDao());
    EXPECT_EQ(locator.get<OrdersDao>().get(), &database.ordersDao());
    EXPECT_EQ(locator.get<SessionDao>().get(), &database.sessionDao());
    EXPECT_EQ(locator.get<SyncDao>().get(), &database.syncDao());
}

TEST_F(InjectionContainerTest, TheRestSideReadsTheSessionStateHoldersSnapshot) {
    test_support::await(injection_container::init(locator));
    auto source = locator.get<SessionSnapshotSource>();
    EXPECT_EQ(source->currentSnapshot(), locator.get<AppSessionBloc>()->currentSnapshot());
}

TEST_F(InjectionContainerTest, ASecondInitFailsOnItsFirstRegistration) {
    test_support::await(injection_container::init(locator));
    EXPECT_THROW(test_support::awaitRethrowing(injection_container::init(locator)), ServiceLocatorError);
}

TEST_F(InjectionContainerTest, TheTrustedTimeSyncIsStartedWithoutWaitingForIt) {
    SntpTestResponder ntp;
    ntp.setOffsetMs(5000);
    auto store = test_support::await(PreferencesStore::open(profile.path() + QStringLiteral("/prefs.json")));
    locator.registerLazySingleton<TrustedTimeService>([&ntp, store] {
        auto utc = std::make_shared<UtcTimeHelper>(
            Clock::system(), std::vector<NtpServer>{{QStringLiteral("127.0.0.1"), ntp.port()}},
            [](QString, QString) -> QCoro::Task<> { co_return; });
        return std::make_shared<TrustedTimeService>(std::make_shared<PreferencesDaoImpl>(store), std::move(utc),
                                                    Clock::system());
    });

    injection_container::startTrustedTimeSync(locator);
    auto service = locator.get<TrustedTimeService>();
    EXPECT_FALSE(service->hasSynced());  // returned before the answer came
    ASSERT_TRUE(test_support::waitUntil([&service] { return service->hasSynced(); }));
    EXPECT_EQ(ntp.requestCount(), 1);
}

}  // namespace
