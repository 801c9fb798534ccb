/*
 * Assembles a working app session for benchmarks on real files, without a network. The store opens
 * the database and preferences and joins them into the local data source; the session puts a
 * repository over that source and a remote that answers with an empty payload, then runs the event
 * loop until the bloc has bootstrapped. An application object must therefore exist first.
 */
#pragma once

#include <QCoreApplication>
#include <QTemporaryDir>
#include <memory>

#include <QCoroTask>

#include "core/app_session/application/app_session_bloc.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/app_session/data/app_session_repository.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"

// The session's local store over a database file and a preferences file in a temporary directory.
struct SessionBenchStore {
    SessionBenchStore() {
        const QString path = dir.path();
        // The database keeps a raw pointer to keyStorage, so that member is declared before it and
        // outlives it here.
        database = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &keyStorage, {}, {}}, Clock::system());
        auto preferences = QCoro::waitFor(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        // The preferences get a secure storage of their own, separate from the database's key
        // storage.
        prefs = std::make_shared<AppSessionPrefs>(std::make_shared<PreferencesDaoImpl>(preferences),
                                                  std::make_shared<InMemorySecureStorage>());
        AppDatabase& db = *database;
        // These pointers refer to the database's DAOs but share ownership of the database itself,
        // so holding one of them keeps the database alive.
        source = std::make_shared<AppSessionLocalDataSource>(
            database, std::shared_ptr<TenantDao>(database, &db.tenantDao()),
            std::shared_ptr<UserDao>(database, &db.userDao()), std::shared_ptr<LocationDao>(database, &db.locationDao()),
            prefs, db.clock());
    }
    QTemporaryDir dir;
    InMemorySecureStorage keyStorage;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<AppSessionPrefs> prefs;
    std::shared_ptr<AppSessionLocalDataSource> source;
};

// The profile is never asked for here: an unclaimed device refreshes nothing after a sign-in.
class NoProfileSource final : public AppSessionRemoteDataSource {
public:
    QCoro::Task<PermissionsPayload> getUserPermissions() override { co_return PermissionsPayload{}; }
};

// The session state holder over the bench store, bootstrapped.
struct BenchSession {
    // Returns only once hasBootstrapped() is true, so a benchmark's timing can start after that
    // work.
    BenchSession() {
        bloc = std::make_shared<AppSessionBloc>(
            std::make_shared<AppSessionRepositoryImpl>(store.source, std::make_shared<NoProfileSource>()));
        while (!bloc->hasBootstrapped()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    ~BenchSession() { bloc->close(); }

    // Declared before the bloc so that it is destroyed after it: the bloc's repository reads
    // through this store's source.
    SessionBenchStore store;
    std::shared_ptr<AppSessionBloc> bloc;
};
