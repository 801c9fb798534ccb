#pragma once

#include <QString>
#include <QTemporaryDir>
#include <SQLiteCpp/Database.h>
#include <memory>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"

namespace test_support {

// A real database file in a temporary directory, with an in-memory secure storage for its key.
// The file and directory go when the fixture does.
class TempDatabase {
public:
    // The database's data-access objects stamp their rows with `clock`, which must outlive it.
    explicit TempDatabase(Clock& clock = Clock::system());
    ~TempDatabase();

    AppDatabase& db() { return *database_; }
    InMemorySecureStorage& storage() { return *storage_; }
    QString directory() const { return dir_.path(); }
    QString filePath() const;

    // Closes the database (finishing its queued calls) and opens a new one over the same file.
    AppDatabase& reopen();
    // The same, with another secure storage (for example an empty one: a lost key).
    AppDatabase& reopen(std::unique_ptr<InMemorySecureStorage> storage);
    void close() { database_.reset(); }

    // A second, plain connection to the file, for looking at what is stored.
    std::unique_ptr<SQLite::Database> openRaw(int flags = SQLite::OPEN_READWRITE) const;
    // All bytes of the file and its write-ahead log.
    QByteArray fileBytes() const;

    AppDatabase::Options options();

private:
    Clock& clock_;
    QTemporaryDir dir_;
    std::unique_ptr<InMemorySecureStorage> storage_;
    std::unique_ptr<AppDatabase> database_;
};

}  // namespace test_support
