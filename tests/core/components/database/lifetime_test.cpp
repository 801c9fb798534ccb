// Destroying the database while calls wait: for the credential key, or on the database thread. Each
// waiting call fails with the closed error instead of touching the destroyed object.
#include <gtest/gtest.h>

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFuture>
#include <QPromise>
#include <QTemporaryDir>
#include <semaphore>

#include "core/cache/secure_storage.h"
#include "core/components/database/app_database.h"
#include "core/helpers/clock.h"
#include "core/components/database/db_test_support.h"
#include "support/await.h"
#include "support/posted_events.h"

using db_test::await;
using test_support::drainPostedEvents;
using namespace db;

namespace {

// A keyring whose read answers only when the test opens the gate (or never, when the gate is dropped).
class GatedStorage final : public SecureStorage {
public:
    // start() puts the promise in the running state, so a read() that awaits its future suspends
    // until open() finishes it.
    GatedStorage() { gate_->start(); }
    QCoro::Task<std::optional<QString>> read(QString) override {
        // The future is a local of the coroutine, taken before it suspends, so the wait does not
        // go through gate_, which drop() may have destroyed by then.
        QFuture<void> opened = gate_->future();
        co_await opened;
        co_return std::nullopt;  // no key stored yet
    }
    QCoro::Task<bool> write(QString, QString) override { co_return true; }
    QCoro::Task<bool> remove(QString) override { co_return true; }
    QCoro::Task<bool> contains(QString) override { co_return false; }

    void open() { gate_->finish(); }
    // Destroys the promise without finishing it; in Qt this cancels the future. gate_ is null
    // afterwards, so neither open() nor a new read() may follow.
    void drop() { gate_.reset(); }

private:
    std::unique_ptr<QPromise<void>> gate_ = std::make_unique<QPromise<void>>();
};

// Takes the task by value because a QCoro task can be moved but not copied. An exception of
// another type passes through and fails the calling test by itself.
DatabaseError failureOf(QCoro::Task<std::vector<ResultRow>> call) {
    try {
        await(std::move(call));
    } catch (const DatabaseError& e) {
        return e;
    }
    // ADD_FAILURE rather than FAIL, since the fatal form returns without a value. The Sqlite kind
    // returned next also fails the callers' check for Closed.
    ADD_FAILURE() << "the call did not fail";
    return DatabaseError(DatabaseError::Kind::Sqlite, QString());
}

}  // namespace

// Runs the same scenario twice: the gate is either opened or dropped once the database is gone.
// The waiting call must report the same error in both.
TEST(DatabaseLifetime, DestroyedWhileTheKeyLoadsFailsTheWaitingCallsCleanly) {
    enum class Then { KeyringAnswers, KeyringNeverAnswers };
    for (const Then then : {Then::KeyringAnswers, Then::KeyringNeverAnswers}) {
        QTemporaryDir dir;
        GatedStorage storage;
        const QString path = dir.path();
        // The options hold the plain address of storage, so storage is declared first and outlives
        // the database.
        auto database = std::make_unique<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
        auto call = database->customSelect(QStringLiteral("SELECT 1"));
        int delivered = 0;
        auto watch = database->watch<int>({QStringLiteral("SELECT 1"), {}, {QStringLiteral("orders")}},
                                          [](DbConnection&) { return 1; }, nullptr, [&](const int&) { ++delivered; });
        ASSERT_TRUE(drainPostedEvents());  // both wait for the key
        EXPECT_FALSE(database->isIdle());
        // The database goes before the gate moves. In the other order the key could arrive while
        // the database is still there, and the calls would run.
        database.reset();
        if (then == Then::KeyringAnswers) {
            storage.open();
        } else {
            storage.drop();
        }
        const DatabaseError error = failureOf(std::move(call));
        EXPECT_EQ(error.kind(), DatabaseError::Kind::Closed);
        EXPECT_EQ(error.message(), QStringLiteral("The local database was closed before the call ran"));
        // Drained once more before counting, so that a watch run still sitting in the event queue
        // would show up in delivered.
        ASSERT_TRUE(drainPostedEvents());
        EXPECT_EQ(delivered, 0);
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("db.sqlite")))) << "nothing ran";
    }
}

TEST(DatabaseLifetime, DestroyedWhileACallRunsFailsThatCallAfterItRan) {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    const QString path = dir.path();
    auto database = std::make_unique<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    await(database->customSelect(QStringLiteral("SELECT 1")));  // key loaded, file open
    // Starts at 0, so acquire() blocks until the call has begun on the database thread. The lambda
    // shares ownership and does not depend on the test's local variable.
    auto running = std::make_shared<std::binary_semaphore>(0);
    auto call = database->run([running](DbConnection& c) {
        running->release();
        c.execute(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('order', '-1')"));
        return c.query(QStringLiteral("SELECT 1 AS one"));
    });
    // Blocks this thread without running its events, so the call cannot hand back its result here
    // before reset().
    running->acquire();
    database.reset();  // waits for the running call, which then resumes with the database gone
    const DatabaseError error = failureOf(std::move(call));
    EXPECT_EQ(error.kind(), DatabaseError::Kind::Closed);
    // The wording differs from the error for a call that had not started ("before the call ran"):
    // here the work was done and the result alone was lost.
    EXPECT_EQ(error.message(), QStringLiteral("The local database was closed before the call completed"));

    // Reopens the same directory with the same storage, which has the key from the first open. A
    // count of 1 shows that the insert stayed in the file although its caller got an error.
    AppDatabase reopened(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    EXPECT_EQ(await(reopened.customSelect(QStringLiteral("SELECT count(*) AS n FROM id_map"))).front().integer("n"), 1);
}

// Closed while a holder still has it: the calls already sent finish, the file is closed whole, and calls
// and watched runs made afterwards fail with the closed error.
TEST(DatabaseLifetime, ClosedFinishesTheSentCallsAndFailsLaterOnes) {
    QTemporaryDir dir;
    InMemorySecureStorage storage;
    const QString path = dir.path();
    auto database = std::make_shared<AppDatabase>(AppDatabase::Options{[path] { return path; }, &storage, {}, {}}, Clock::system());
    await(database->customSelect(QStringLiteral("SELECT 1")));
    const QString file = database->filePath();
    // Not awaited before close(), so close() meets a call that was sent and whose result nobody
    // has taken yet.
    auto sent = database->run([](DbConnection& c) {
        c.execute(QStringLiteral("INSERT INTO id_map (entity_type, local_id) VALUES ('order', '-1')"));
        return c.query(QStringLiteral("SELECT count(*) AS n FROM id_map"));
    });
    database->close();
    EXPECT_TRUE(database->isClosed());
    EXPECT_EQ(database->filePath(), file);
    // The pattern would also match the -wal and -shm files that SQLite keeps beside an open
    // database. Finding the main file alone shows that the last connection was closed and its log
    // merged.
    EXPECT_EQ(QDir(path).entryList({QStringLiteral("db.sqlite*")}, QDir::Files), QStringList{QStringLiteral("db.sqlite")});
    EXPECT_EQ(await(std::move(sent)).front().integer("n"), 1);

    const DatabaseError error = failureOf(database->customSelect(QStringLiteral("SELECT 1")));
    EXPECT_EQ(error.kind(), DatabaseError::Kind::Closed);
    EXPECT_EQ(error.message(), QStringLiteral("The local database was closed before the call ran"));
    // Filled through the error callback when the posted events are drained. The has_value()
    // assertion must come before the dereference.
    std::optional<DatabaseError> watchError;
    auto watch = database->watch<int>({QStringLiteral("SELECT 1"), {}, {QStringLiteral("orders")}},
                                      [](DbConnection&) { return 1; }, nullptr, [](const int&) { ADD_FAILURE(); },
                                      [&](const DatabaseError& e) { watchError = e; });
    ASSERT_TRUE(drainPostedEvents());
    ASSERT_TRUE(watchError.has_value());
    EXPECT_EQ(watchError->kind(), DatabaseError::Kind::Closed);
    // Calls that failed because of the closing must not stay counted as pending work.
    EXPECT_TRUE(database->isIdle());
    database->close();  // again: nothing
}
