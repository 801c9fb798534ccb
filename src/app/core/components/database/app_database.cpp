/*
 * Ties together the local database: an executor that runs jobs on its own thread, a hub for
 * watched queries, and the credential key shared through cipher_. Work is posted as functions that
 * receive the connection; watched runs wait in ensureKey() until loadKey() has set a key. DAOs are
 * built on first use over this object. close() drains the executor and drops it, after which
 * posted jobs get a closed error instead of a connection. Coroutines that need members after a
 * wait check a QPointer first, as the database may be gone.
 */
#include "core/components/database/app_database.h"

#include <QStandardPaths>

#include "core/cache/secure_storage.h"
#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/daos/dao_support.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/orders_dao.h"
#include "core/components/database/daos/session_dao.h"
#include "core/components/database/daos/sync_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/components/database/migrations/migration_manager.h"
#include "core/helpers/detached.h"
#include "core/services/logging/logger_logging.h"

QString AppDatabase::credentialKeyName() { return QStringLiteral("vanto.db.credential_key.v1"); }

QString AppDatabase::defaultDirectory() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

AppDatabase::AppDatabase(Options options, Clock& clock, QObject* parent)
    : QObject(parent), options_(std::move(options)), clock_(clock), cipher_(std::make_shared<db::CredentialCipher>()) {
    if (!options_.directory) options_.directory = &AppDatabase::defaultDirectory;
    db::DbFileOptions file;
    file.directory = options_.directory;
    file.schemaVersion = schemaVersion;
    file.schema = db::allSchemaEntities();
    file.upgrade = options_.upgrade;
    file.supportStatements = dao::SupportIndexes::statements();
    // An upgrade passed in the options wins over the migrations. The manager is kept as a member
    // so that close() can abandon a running upgrade.
    if (!file.upgrade && options_.migrations) {
        migrationManager_ = std::make_unique<MigrationManager>(*options_.migrations);
        file.upgrade = migrationManager_->getMigrationStrategy();
    }
    executor_ = db::createExecutor(std::move(file), cipher_);
    hub_ = std::make_unique<db::WatchHub>([this](db::WatchHub::Job run) {
        // The run counts until its answer (posted to the hub before this) has been delivered; the
        // database outlives its thread, and a post to it once gone is dropped.
        ++busy_;
        db::WatchHub::Job job = [this, run = std::move(run)](db::DbConnection* connection, std::exception_ptr openError) {
            run(connection, openError);
            QMetaObject::invokeMethod(this, [this] { doneOne(); }, Qt::QueuedConnection);
        };
        if (keyReady_) {
            post(std::move(job));
            return;
        }
        // The coroutine lambda takes its values as parameters, since captures would die with the
        // temporary lambda while the coroutine is suspended.
        detached([](AppDatabase* self, db::WatchHub::Job job) -> QCoro::Task<> {
            QPointer<AppDatabase> alive(self);
            co_await self->ensureKey();
            if (alive) self->post(std::move(job));
        }(this, std::move(job)));
    });
}

// A watched run sent once the database is closed gets the closed error in place of a connection.
void AppDatabase::post(db::WatchHub::Job job) {
    // Without an executor the job runs right here, so a watched run still queues its doneOne() and
    // busy_ gets back to zero.
    if (executor_) executor_->post(std::move(job));
    else job(nullptr, std::make_exception_ptr(closedError(false)));
}

void AppDatabase::doneOne() {
    if (--busy_ == 0) Q_EMIT idle();
}

AppDatabase::~AppDatabase() {
    close();
    // Draining the executor may still run the hub's jobs, so the hub goes after it.
    hub_.reset();
}

void AppDatabase::close() {
    if (!executor_) return;
    // Must come before the reset below, which would otherwise wait for an upgrade that is itself
    // waiting for this thread.
    if (migrationManager_) migrationManager_->abandon();  // an upgrade waiting on this thread gives up
    closedPath_ = executor_->filePath();
    executor_.reset();  // finishes the queued calls and closes the file first
}

CatalogDao& AppDatabase::catalogDao() {
    // Built on the first call and then reused, as in the other DAO accessors. No lock guards the
    // check, so they belong on one thread.
    if (!catalogDao_) catalogDao_ = std::make_unique<CatalogDao>(*this, clock_);
    return *catalogDao_;
}
OrdersDao& AppDatabase::ordersDao() {
    if (!ordersDao_) ordersDao_ = std::make_unique<OrdersDao>(*this);
    return *ordersDao_;
}
SessionDao& AppDatabase::sessionDao() {
    if (!sessionDao_) sessionDao_ = std::make_unique<SessionDao>(*this);
    return *sessionDao_;
}
SyncDao& AppDatabase::syncDao() {
    if (!syncDao_) syncDao_ = std::make_unique<SyncDao>(*this, clock_);
    return *syncDao_;
}
TenantDao& AppDatabase::tenantDao() {
    if (!tenantDao_) tenantDao_ = std::make_unique<TenantDao>(*this, clock_);
    return *tenantDao_;
}
LocationDao& AppDatabase::locationDao() {
    if (!locationDao_) locationDao_ = std::make_unique<LocationDao>(*this);
    return *locationDao_;
}
UserDao& AppDatabase::userDao() {
    if (!userDao_) userDao_ = std::make_unique<UserDao>(*this);
    return *userDao_;
}

QCoro::Task<int> AppDatabase::remove(const db::TableDescriptor& table, std::optional<db::Expr> where) {
    // The job keeps only a pointer to the table, so the descriptor must outlive the run; the
    // condition is copied.
    const db::TableDescriptor* descriptor = &table;
    return run([descriptor, where](db::DbConnection& c) { return c.remove(*descriptor, where); });
}

QCoro::Task<std::vector<db::ResultRow>> AppDatabase::customSelect(QString sql, db::DbValues params) {
    return run([sql, params](db::DbConnection& c) { return c.query(sql, params); });
}

QCoro::Task<> AppDatabase::customStatement(QString sql, db::DbValues params) {
    return run([sql, params](db::DbConnection& c) { c.execute(sql, params); });
}

db::DatabaseError AppDatabase::toError(std::exception_ptr error) {
    // Rethrowing recovers the type, so the pointer must not be null. A DatabaseError keeps its
    // kind; anything else becomes Kind::Sqlite.
    try {
        std::rethrow_exception(error);
    } catch (const db::DatabaseError& e) {
        return e;
    } catch (const std::exception& e) {
        return db::DatabaseError(db::DatabaseError::Kind::Sqlite, QString::fromUtf8(e.what()));
    } catch (...) {
        return db::DatabaseError(db::DatabaseError::Kind::Sqlite, QStringLiteral("unknown database error"));
    }
}

db::DatabaseError AppDatabase::closedError(bool ran) {
    return db::DatabaseError(db::DatabaseError::Kind::Closed,
                             ran ? QStringLiteral("The local database was closed before the call completed")
                                 : QStringLiteral("The local database was closed before the call ran"));
}

void AppDatabase::reportOpenFailure(std::exception_ptr error) {
    if (openFailureReported_) return;
    const auto failure = toError(error);
    // Other errors return before the flag is set, so a later open failure is still logged, once.
    if (failure.kind() != db::DatabaseError::Kind::NewerSchema && failure.kind() != db::DatabaseError::Kind::OpenFailed) {
        return;
    }
    openFailureReported_ = true;
    LoggerLogging::root().error(QStringLiteral("The local database could not be opened"), failure.message());
}

QCoro::Task<> AppDatabase::ensureKey() {
    if (keyReady_) co_return;
    // The first caller starts the load; those who come during it wait on the same future, so
    // storage is asked once.
    if (!keyLoading_) {
        keyPromise_.emplace();
        // Future and promise are set up before loadKey() runs, as it can finish without suspending
        // and then calls finish() at once.
        keyLoading_ = keyPromise_->future();
        keyPromise_->start();
        detached(loadKey());
    }
    QFuture<void> loading = *keyLoading_;
    co_await loading;
}

QCoro::Task<> AppDatabase::loadKey() {
    QPointer<AppDatabase> self(this);
    QByteArray key;
    SecureStorage* storage = options_.secureStorage;
    // The upgrade environment shares the key's storage: held, it outlives a read in flight when
    // the database goes first.
    const std::shared_ptr<MigrationEnvironment> environment = options_.migrations;
    if (!storage) {
        LoggerLogging::root().warning(
            QStringLiteral("No secure storage for the database credential key; credentials stay readable for this run only"));
        key = db::CredentialCipher::randomKey();
    } else {
        try {
            const auto stored = co_await storage->read(credentialKeyName());
            if (!self) co_return;
            if (stored) key = QByteArray::fromBase64(stored->toLatin1());
            // An absent item leaves the key empty, so size 0 fails this test just like a stored
            // text that decodes to a wrong length; both get a new random key.
            if (key.size() != db::CredentialCipher::kKeySize) {
                key = db::CredentialCipher::randomKey();
                const bool written = co_await storage->write(credentialKeyName(), QString::fromLatin1(key.toBase64()));
                if (!self) co_return;
                // The new key is used either way. KeychainSecureStorage also gives false when it
                // could keep the key in memory only.
                if (!written) {
                    LoggerLogging::root().warning(QStringLiteral(
                        "The database credential key could not be saved; credentials stay readable for this run only"));
                }
            }
        } catch (const std::exception&) {
            if (!self) co_return;
            LoggerLogging::root().warning(QStringLiteral(
                "The database credential key could not be read; credentials stay readable for this run only"));
            key = db::CredentialCipher::randomKey();
        }
    }
    // All paths that still have a database meet here. The key is set before keyReady_ and
    // finish(), because both let waiting jobs through.
    cipher_->setKey(key);
    keyReady_ = true;
    keyPromise_->finish();
}
