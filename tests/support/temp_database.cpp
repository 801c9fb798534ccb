/*
 * Runs an AppDatabase on a real file and rebuilds it on demand, so that a test can see what
 * survives a restart. Every build goes through options(), which passes the directory and a raw
 * pointer to the current storage_. The database is therefore destroyed before that storage is
 * replaced, and before a second one opens the same file.
 */
#include "support/temp_database.h"

#include <QDir>
#include <QFile>

namespace test_support {

TempDatabase::TempDatabase(Clock& clock) : clock_(clock), storage_(std::make_unique<InMemorySecureStorage>()) {
    database_ = std::make_unique<AppDatabase>(options(), clock_);
}

TempDatabase::~TempDatabase() { database_.reset(); }

AppDatabase::Options TempDatabase::options() {
    AppDatabase::Options options;
    const QString path = dir_.path();
    options.directory = [path] { return path; };
    options.secureStorage = storage_.get();
    return options;
}

QString TempDatabase::filePath() const { return QDir(dir_.path()).filePath(QStringLiteral("db.sqlite")); }

AppDatabase& TempDatabase::reopen() {
    database_.reset();
    database_ = std::make_unique<AppDatabase>(options(), clock_);
    return *database_;
}

AppDatabase& TempDatabase::reopen(std::unique_ptr<InMemorySecureStorage> storage) {
    database_.reset();
    storage_ = std::move(storage);
    database_ = std::make_unique<AppDatabase>(options(), clock_);
    return *database_;
}

std::unique_ptr<SQLite::Database> TempDatabase::openRaw(int flags) const {
    return std::make_unique<SQLite::Database>(filePath().toStdString(), flags);
}

QByteArray TempDatabase::fileBytes() const {
    QByteArray bytes;
    for (const QString& suffix : {QString(), QStringLiteral("-wal")}) {
        // A file that cannot be opened, such as a write-ahead log that does not exist, adds
        // nothing.
        QFile file(filePath() + suffix);
        if (file.open(QIODevice::ReadOnly)) bytes += file.readAll();
    }
    return bytes;
}

}  // namespace test_support
