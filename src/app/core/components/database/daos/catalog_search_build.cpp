/*
 * Builds the two search indexes in a scratch database beside the main one, then copies their
 * stored rows over in one transaction. The lane's jobs share one State: add() opens the scratch
 * file on first need and fills both indexes inside one long transaction, and adopt() commits it,
 * closes it and writes to the main database through a second connection. A failed step marks the
 * build as failed and removes the file, after which later jobs do nothing. Adoption is tried once,
 * and the destructor lets the lane drain before it closes the connection.
 */
#include "core/components/database/daos/catalog_search_build.h"

#include <QFile>
#include <atomic>
#include <sqlite3.h>

#include "core/components/database/daos/catalog_dao.h"
#include "core/components/database/engine/gram_tokenizer.h"

namespace {

// The search tables' own storage, copied whole; their settings rows stay as the database made them.
const char* const kStoredTables[] = {"items_search_data", "items_search_idx", "items_search_content",
                                     "items_search_docsize", "items_grams_data", "items_grams_idx"};

// New entries each index keeps in memory before it writes them as a segment (FTS5's default is 1 MB):
// fewer segments to merge as the build grows.
constexpr int kPendingBytes = 4 * 1024 * 1024;

bool run(sqlite3* db, const QString& sql) { return sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// A prepare that fails leaves the handle null, and step() then returns an error, so callers need
// to check only the result of step().
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &handle, nullptr); }
    ~Statement() { sqlite3_finalize(handle); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    // Binds the id and the text (when given), steps once and resets; SQLite's result code.
    int step(qint64 id, const QByteArray* text = nullptr) const {
        if (!handle) return SQLITE_ERROR;
        sqlite3_bind_int64(handle, 1, id);
        // SQLITE_STATIC makes no copy: the caller's bytes must stay alive through the step, and
        // the binding is cleared before this returns.
        if (text) sqlite3_bind_text(handle, 2, text->constData(), static_cast<int>(text->size()), SQLITE_STATIC);
        const int rc = sqlite3_step(handle);
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
        return rc;
    }
};

}  // namespace

// Touched by one lane job at a time, which is what lets the connection go without SQLite's own
// mutex. The stop flag is atomic because the destructor sets it while a job may be running.
struct CatalogSearchBuild::State {
    QString databasePath;
    QString path;
    sqlite3* db = nullptr;
    bool failed = false;
    bool adopted = false;  // once only
    std::atomic<bool> stopped = false;  // the build went: the texts still waiting are dropped
    std::unique_ptr<Statement> addText;
    std::unique_ptr<Statement> addGrams;
    std::unique_ptr<Statement> dropText;
    std::unique_ptr<Statement> dropGrams;

    ~State() { close(); }

    void removeFile() const {
        if (!path.isEmpty()) QFile::remove(path);
    }
    static QString pathFor(const QString& databasePath) { return databasePath + QStringLiteral("-search"); }

    // Statements are finalized first, since sqlite3_close refuses a connection that still has
    // some. Calling it again does nothing.
    void close() {
        addText.reset();
        addGrams.reset();
        dropText.reset();
        dropGrams.reset();
        if (db) sqlite3_close(db);
        db = nullptr;
    }

    // Returns at once when the connection is already open. After a failure or an adoption it
    // refuses, so texts that arrive late cannot begin a second build.
    bool open() {
        if (db) return true;
        if (failed || adopted || databasePath.isEmpty()) return false;
        removeFile();
        db::installGramTokenizer();
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) return fail();
        // A scratch file: nothing in it needs to survive a crash.
        bool ok = run(db, QStringLiteral("PRAGMA journal_mode = OFF")) && run(db, QStringLiteral("PRAGMA synchronous = OFF"));
        for (const QString& table : CatalogDao::SearchIndex::tables()) ok = ok && run(db, table);
        // The table's name fills both places of %1, which is FTS5's form for a setting: INSERT
        // INTO items_search (items_search, rank) VALUES ('hashsize', 4194304).
        for (const char* table : {"items_search", "items_grams"})
            ok = ok && run(db, QStringLiteral("INSERT INTO %1 (%1, rank) VALUES ('hashsize', %2)")
                                   .arg(QLatin1String(table))
                                   .arg(kPendingBytes));
        // Stays open across all add() jobs until adopt() commits, so rows are not committed one by
        // one.
        ok = ok && run(db, QStringLiteral("BEGIN"));
        if (!ok) return fail();
        addText = std::make_unique<Statement>(db, "INSERT INTO items_search (rowid, body) VALUES (?1, ?2)");
        addGrams = std::make_unique<Statement>(db, "INSERT INTO items_grams (rowid, body) VALUES (?1, ?2)");
        dropText = std::make_unique<Statement>(db, "DELETE FROM items_search WHERE rowid = ?1");
        // FTS5's 'delete' command must be given the text that was indexed, and this reads it from
        // the stored content of items_search. It therefore has to run before the row leaves that
        // table.
        dropGrams = std::make_unique<Statement>(
            db, "INSERT INTO items_grams (items_grams, rowid, body) "
                "SELECT 'delete', id, c0 FROM items_search_content WHERE id = ?1");
        return true;
    }

    // Returns false so that callers can pass it on. With the journal off a half-done write cannot
    // be rolled back, so the whole file goes.
    bool fail() {
        failed = true;
        close();
        removeFile();
        return false;
    }

    void add(const std::vector<std::pair<qint64, QByteArray>>& texts) {
        if (stopped || !open()) return;
        for (const auto& [id, text] : texts) {
            // Checked before each text, so a destructor waits for one item at most and not for the
            // whole batch.
            if (stopped) return;
            int rc = addText->step(id, &text);
            // If id 7 comes twice, the second insert hits the existing rowid: the old grams go,
            // then the old text, then the new text is added here and its grams below.
            if (rc == SQLITE_CONSTRAINT) {
                // Listed before: its earlier text leaves both indexes first.
                if (dropGrams->step(id) != SQLITE_DONE || dropText->step(id) != SQLITE_DONE) {
                    fail();
                    return;
                }
                rc = addText->step(id, &text);
            }
            if (rc != SQLITE_DONE || addGrams->step(id, &text) != SQLITE_DONE) {
                fail();
                return;
            }
        }
    }

    // Without any texts added, open() still makes empty tables, and copying those empties the main
    // indexes.
    bool adopt() {
        if (adopted || !open()) return false;
        adopted = true;
        if (!run(db, QStringLiteral("COMMIT"))) return fail();
        close();
        sqlite3* target = nullptr;
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
        bool ok = sqlite3_open_v2(databasePath.toUtf8().constData(), &target, flags, nullptr) == SQLITE_OK;
        // The index can be made again from the items, so its commit does not wait for the disk.
        ok = ok && sqlite3_busy_timeout(target, 5000) == SQLITE_OK && run(target, QStringLiteral("PRAGMA synchronous = NORMAL"));
        if (ok) {
            sqlite3_stmt* attach = nullptr;
            const QByteArray file = path.toUtf8();
            ok = sqlite3_prepare_v2(target, "ATTACH DATABASE ?1 AS search_build", -1, &attach, nullptr) == SQLITE_OK &&
                 sqlite3_bind_text(attach, 1, file.constData(), static_cast<int>(file.size()), SQLITE_STATIC) == SQLITE_OK &&
                 sqlite3_step(attach) == SQLITE_DONE;
            sqlite3_finalize(attach);
        }
        // Takes the write lock up front, waiting up to the 5000 ms set above. A write transaction
        // left open by the calling thread would hold that lock while the thread is blocked here,
        // so the wait would run out.
        ok = ok && run(target, QStringLiteral("BEGIN IMMEDIATE"));
        for (const char* table : kStoredTables) {
            ok = ok && run(target, QStringLiteral("DELETE FROM main.%1").arg(QLatin1String(table))) &&
                 run(target, QStringLiteral("INSERT INTO main.%1 SELECT * FROM search_build.%1").arg(QLatin1String(table)));
        }
        ok = ok && run(target, QStringLiteral("COMMIT"));
        // Either all the tables are replaced or none is. The transaction must also be over before
        // the detach, which SQLite refuses inside one.
        if (!ok && target) run(target, QStringLiteral("ROLLBACK"));
        if (target) {
            run(target, QStringLiteral("DETACH DATABASE search_build"));
            sqlite3_close(target);
        }
        failed = failed || !ok;
        removeFile();
        return ok;
    }
};

CatalogSearchBuild::CatalogSearchBuild(QString databasePath) : state_(std::make_shared<State>()) {
    if (!databasePath.isEmpty()) {
        state_->databasePath = databasePath;
        state_->path = State::pathFor(databasePath);
    }
}

CatalogSearchBuild::~CatalogSearchBuild() {
    // Set before the wait, so that queued jobs return at once; the connection is closed only when
    // no job can be using it.
    state_->stopped = true;
    lane_.waitForDone();
    state_->close();
    state_->removeFile();
}

// The path depends on the database alone, so this would also remove the file of a build still in
// progress.
void CatalogSearchBuild::discard(const QString& databasePath) {
    if (!databasePath.isEmpty()) QFile::remove(State::pathFor(databasePath));
}

void CatalogSearchBuild::add(std::vector<std::pair<qint64, QByteArray>> texts) {
    lane_.start([state = state_, texts = std::move(texts)] { state->add(texts); });
}

bool CatalogSearchBuild::adopt() {
    // Queued behind the earlier add() jobs in the same lane, so their texts are in the index
    // before it is committed.
    QFuture<bool> adopted = lane_.start([state = state_] { return state->adopt(); });
    adopted.waitForFinished();
    return adopted.result();
}
