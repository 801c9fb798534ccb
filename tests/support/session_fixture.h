/*
 * Builds the session's storage for a test in layers: a counting in-memory store lies under the
 * caching one, the preferences combine that with a file in a temporary folder, and the data source
 * takes those and the database's DAOs. Tests can look beneath the layers, at the keyring's count
 * and items or at the file's bytes.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "core/helpers/clock.h"
#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/cache/caching_secure_storage.h"
#include "core/cache/preferences_dao.h"
#include "core/cache/preferences_store.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "support/await.h"
#include "support/temp_database.h"

namespace test_support {

// Secure storage in memory that counts its reads, to see what reaches the keyring.
class CountingSecureStorage final : public SecureStorage {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override {
        // Counted at the call, before the task is awaited, and also for a key that holds nothing.
        ++reads;
        return items.read(std::move(key));
    }
    QCoro::Task<bool> write(QString key, QString value) override { return items.write(std::move(key), std::move(value)); }
    QCoro::Task<bool> remove(QString key) override { return items.remove(std::move(key)); }
    QCoro::Task<bool> contains(QString key) override { return items.contains(std::move(key)); }

    int reads = 0;
    InMemorySecureStorage items;
};

// A temporary database, a preferences file and secure storage, with the session's preferences and
// local data source over them.
class SessionFixture {
public:
    SessionFixture()
        : keyring(std::make_shared<CountingSecureStorage>()),
          secure(std::make_shared<CachingSecureStorage>(keyring)) {
        store = await(PreferencesStore::open(Clock::system(), dir.filePath(QStringLiteral("preferences.json"))));
        preferences = std::make_shared<PreferencesDaoImpl>(store);
        prefs = std::make_shared<AppSessionPrefs>(preferences, secure);
        makeSource();
    }

    // The data source over the fixture's current database object.
    void makeSource() {
        AppDatabase& db = database.db();
        // The database keeps ownership, so the deleter does nothing. The DAO pointers below alias
        // this one and keep nothing alive: once the database object is replaced, the old source
        // dangles until makeSource runs again.
        auto owner = std::shared_ptr<AppDatabase>(&db, [](AppDatabase*) {});
        source = std::make_shared<AppSessionLocalDataSource>(
            owner, std::shared_ptr<TenantDao>(owner, &db.tenantDao()), std::shared_ptr<UserDao>(owner, &db.userDao()),
            std::shared_ptr<LocationDao>(owner, &db.locationDao()), prefs, db.clock());
    }

    // The preferences file as written.
    QByteArray preferencesFile() const {
        QFile file(store->path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Members go in reverse order, so the folder and the database, declared first, outlast the
    // stores and the source built over them.
    QTemporaryDir dir;
    TempDatabase database;
    std::shared_ptr<CountingSecureStorage> keyring;
    std::shared_ptr<CachingSecureStorage> secure;
    std::shared_ptr<PreferencesStore> store;
    std::shared_ptr<PreferencesDao> preferences;
    std::shared_ptr<AppSessionPrefs> prefs;
    std::shared_ptr<AppSessionLocalDataSource> source;
};

}  // namespace test_support
