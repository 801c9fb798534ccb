#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <sqlite3.h>
#include <string>

#include "core/components/database/engine/wal_batch_vfs.h"

namespace {

// A connection through the batching VFS, or through the platform's when `vfs` is null.
struct Connection {
    Connection(const std::string& path, const char* vfs) {
        EXPECT_EQ(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs), SQLITE_OK);
        exec("PRAGMA journal_mode = WAL");
    }
    ~Connection() { sqlite3_close(handle); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int exec(const std::string& sql) {
        const int rc = sqlite3_exec(handle, sql.c_str(), nullptr, nullptr, nullptr);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(handle);
        return rc;
    }
    std::string text(const std::string& sql) {
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(handle, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(handle);
        std::string out;
        if (statement && sqlite3_step(statement) == SQLITE_ROW)
            out = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        return out;
    }
    // Rows from `first` on, each with a text long enough to fill pages and an index over it.
    void insertRows(int first, int count, int textBytes) {
        for (int n = first; n < first + count; ++n)
            exec("INSERT INTO rows (id, body) VALUES (" + std::to_string(n) + ", printf('%0" + std::to_string(textBytes) +
                 "d', " + std::to_string((n * 7919) % 100000) + "))");
    }
    sqlite3* handle = nullptr;
};

class WalBatchVfsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(db::walBatchVfs(), nullptr);
        path = dir.filePath(QStringLiteral("batch.sqlite")).toStdString();
    }
    QTemporaryDir dir;
    std::string path;
};

// What another connection reads comes from the files, not from what the batching connection holds.
TEST_F(WalBatchVfsTest, EveryCommitIsInTheFilesWhenItReturns) {
    struct Case {
        const char* name;
        const char* pragmas;
        int commits;
        int rowsPerCommit;
        int textBytes;
    };
    const Case cases[] = {
        {"small commits, the log restarted after each copy", "PRAGMA synchronous = NORMAL; PRAGMA wal_autocheckpoint = 20", 300, 3, 200},
        {"commits waiting for the disk", "PRAGMA synchronous = FULL", 40, 5, 200},
        {"a commit larger than the most held and written at once", "PRAGMA synchronous = NORMAL", 3, 3000, 300},
        {"transactions larger than the page cache, written before they commit",
         "PRAGMA synchronous = NORMAL; PRAGMA cache_size = 5", 4, 1500, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = path + "." + std::to_string(&c - cases);
        Connection writer(file, db::walBatchVfs());
        writer.exec(c.pragmas);
        writer.exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, body TEXT NOT NULL); CREATE INDEX rows_body ON rows (body)");
        Connection reader(file, nullptr);
        for (int commit = 0; commit < c.commits; ++commit) {
            writer.exec("BEGIN");
            writer.insertRows(commit * c.rowsPerCommit, c.rowsPerCommit, c.textBytes);
            writer.exec("COMMIT");
            ASSERT_EQ(reader.text("SELECT count(*) FROM rows"), std::to_string((commit + 1) * c.rowsPerCommit));
        }
        EXPECT_EQ(reader.text("PRAGMA integrity_check"), "ok");
    }
}

// A transaction that wrote frames before it was rolled back gives up the log with nothing held, so
// none of it lands later over what another connection commits in the same place.
TEST_F(WalBatchVfsTest, ARolledBackTransactionLeavesNothingOverAnotherConnectionsCommit) {
    Connection batching(path, db::walBatchVfs());
    batching.exec("PRAGMA cache_size = 5");
    batching.exec("CREATE TABLE rows (id INTEGER PRIMARY KEY, body TEXT NOT NULL); CREATE INDEX rows_body ON rows (body)");
    batching.exec("CREATE TABLE scratch (id INTEGER PRIMARY KEY, body TEXT NOT NULL)");
    batching.insertRows(0, 10, 100);
    Connection other(path, nullptr);

    batching.exec("BEGIN");
    for (int n = 0; n < 40; ++n)  // more than the page cache: pages go to the log before any commit
        batching.exec("INSERT INTO scratch (body) VALUES (printf('%01000d', " + std::to_string(n) + "))");
    batching.exec("ROLLBACK");
    other.exec("BEGIN");
    other.insertRows(5000, 60, 300);  // where the rolled-back pages were
    other.exec("COMMIT");
    batching.exec("BEGIN");
    batching.insertRows(9000, 5, 100);
    batching.exec("COMMIT");

    Connection fresh(path, nullptr);
    EXPECT_EQ(fresh.text("SELECT count(*) FROM rows"), "75");
    EXPECT_EQ(fresh.text("SELECT count(*) FROM rows WHERE id BETWEEN 5000 AND 5059"), "60");
    EXPECT_EQ(fresh.text("PRAGMA integrity_check"), "ok");
}

}  // namespace
