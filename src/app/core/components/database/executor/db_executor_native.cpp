#include "core/components/database/executor/db_executor_native.h"

#include <QDir>
#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include "core/components/database/engine/credential_reseal.h"
#include "core/components/database/engine/gram_tokenizer.h"
#include "core/components/database/engine/wal_batch_vfs.h"

namespace db {

DbExecutor::DbExecutor(DbFileOptions options, std::shared_ptr<const CredentialCipher> cipher, QObject* parent)
    : QObject(parent),
      options_(std::move(options)),
      cipher_(std::move(cipher)),
      home_(new QObject, [](QObject* home) { home->deleteLater(); }) {
    thread_.setObjectName(QStringLiteral("database"));
}

DbExecutor::~DbExecutor() {
    if (started_) {
        // Runs after every job already queued: closes the connection on its own thread, then stops it.
        QMetaObject::invokeMethod(
            worker_,
            [this] {
                if (connection_) connection_->settleHeld();
                connection_.reset();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
        thread_.wait();
    }
    delete worker_;
}

void DbExecutor::post(std::function<void(DbConnection*, std::exception_ptr)> job, bool continuesHeld) {
    if (!started_) {
        worker_ = new QObject;
        worker_->moveToThread(&thread_);
        thread_.start();
        started_ = true;
    }
    QMetaObject::invokeMethod(
        worker_,
        [this, job = std::move(job), continuesHeld] {
            DbConnection* connection = nullptr;
            std::exception_ptr error;
            try {
                connection = ensureOpen();
            } catch (...) {
                error = std::current_exception();
            }
            if (connection && !continuesHeld) connection->settleHeld();
            job(connection, error);
        },
        Qt::QueuedConnection);
}

QString DbExecutor::filePath() const {
    std::lock_guard lock(pathMutex_);
    return filePath_;
}

DbConnection* DbExecutor::ensureOpen() {
    if (connection_) return connection_.get();
    if (openError_) std::rethrow_exception(openError_);
    try {
        open();
    } catch (const SQLite::Exception& e) {
        connection_.reset();
        openError_ = std::make_exception_ptr(toDatabaseError(e));
    } catch (...) {
        connection_.reset();
        openError_ = std::current_exception();
    }
    if (openError_) std::rethrow_exception(openError_);
    return connection_.get();
}

void DbExecutor::open() {
    // SQLite's allocation counters take a process-wide lock on every allocation; nothing reads them.
    // Only possible before SQLite's first use in the process (later it is refused and changes nothing).
    static const int countersOff = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    Q_UNUSED(countersOff);
    installGramTokenizer();
    const QString directory = options_.directory ? options_.directory() : QString();
    if (directory.isEmpty()) {
        throw DatabaseError(DatabaseError::Kind::OpenFailed, QStringLiteral("No application data directory"));
    }
    if (!QDir().mkpath(directory)) {
        throw DatabaseError(DatabaseError::Kind::OpenFailed,
                            QStringLiteral("Cannot create the database directory %1").arg(directory));
    }
    const QString path = QDir::toNativeSeparators(QDir(directory).filePath(options_.fileName));
    {
        std::lock_guard lock(pathMutex_);
        filePath_ = path;
    }
    // The connection is only ever used on the database thread, so SQLite's per-call locking is left out.
    const char* vfs = walBatchVfs();
    auto database = std::make_unique<SQLite::Database>(path.toStdString(),
                                                       SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE | SQLite::OPEN_NOMUTEX,
                                                       0, vfs ? std::string(vfs) : std::string());
    database->exec("PRAGMA journal_mode = WAL;");
    database->exec("PRAGMA busy_timeout = 5000;");
    // Statement and savepoint journals in memory: each unit of a held transaction is a savepoint,
    // whose journal in a temporary file took more writes than the log itself.
    database->exec("PRAGMA temp_store = MEMORY;");
    // Every commit waits for the disk unless a caller asks otherwise for data it can fetch again.
    database->exec("PRAGMA synchronous = FULL;");
    auto connection = std::make_unique<DbConnection>(std::move(database), cipher_);
    createOrUpgrade(*connection);
    runSupportStatements(*connection);
    sealPlainCredentials(*connection, options_.schema);
    connection_ = std::move(connection);
}

// A statement over a table or column the file does not have (an upgrade that left it out) is left for
// the DAO that needs it; the file opens all the same.
void DbExecutor::runSupportStatements(DbConnection& connection) {
    for (const QString& statement : options_.supportStatements) {
        try {
            connection.execute(statement);
        } catch (const DatabaseError&) {
        }
    }
}

void DbExecutor::createOrUpgrade(DbConnection& connection) {
    const auto rows = connection.query(QStringLiteral("PRAGMA user_version"));
    const int stored = rows.empty() ? 0 : static_cast<int>(rows.front().integer(QStringLiteral("user_version")).value_or(0));
    const int target = options_.schemaVersion;
    if (stored == target) return;
    if (stored > target) {
        throw DatabaseError(DatabaseError::Kind::NewerSchema,
                            QStringLiteral("The database file %1 has schema version %2, newer than version %3 that "
                                           "this application knows; it was left unchanged")
                                .arg(filePath(), QString::number(stored), QString::number(target)));
    }
    const QString storeVersion = QStringLiteral("PRAGMA user_version = %1;").arg(target);
    if (stored == 0) {
        // One unit: a crash while creating leaves version 0, and the next start creates again.
        connection.transaction([&](DbConnection& c) {
            for (const auto* table : options_.schema) c.execute(table->createStatement());
            c.execute(storeVersion);
        });
        connection.takeTouched();
        return;
    }
    if (!options_.upgrade) {
        throw DatabaseError(DatabaseError::Kind::OpenFailed,
                            QStringLiteral("The database file has schema version %1 and no upgrade to version %2 is "
                                           "available; it was left unchanged")
                                .arg(stored)
                                .arg(target));
    }
    options_.upgrade(connection, stored, target);
    connection.execute(storeVersion);
    connection.takeTouched();
}

std::unique_ptr<DbExecutor> createExecutor(DbFileOptions options, std::shared_ptr<const CredentialCipher> cipher) {
    return std::make_unique<DbExecutor>(std::move(options), std::move(cipher));
}

}  // namespace db
