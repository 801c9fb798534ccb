#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QThread>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>
#include <vector>

#include "core/components/database/engine/credential_cipher.h"
#include "core/components/database/engine/db_connection.h"
#include "core/components/database/engine/table_descriptor.h"

namespace db {

// What a call on the database thread produced: its value or its error, and the tables it touched.
template <class R>
struct DbOutcome {
    using Stored = std::conditional_t<std::is_void_v<R>, std::monostate, R>;
    std::optional<Stored> value;
    std::exception_ptr error;
    QSet<QString> touched;
};

// How the file is found and set up at its first opening.
struct DbFileOptions {
    // The directory of the file; evaluated once, on the database thread. Empty means there is none.
    std::function<QString()> directory;
    QString fileName = QStringLiteral("db.sqlite");
    int schemaVersion = 0;  // the owner's; AppDatabase gives its own
    // The tables a new file gets, in creation order.
    std::vector<const TableDescriptor*> schema;
    // Brings a file of an older version up to schemaVersion; without it such a file is refused.
    std::function<void(DbConnection&, int from, int to)> upgrade;
    // Kept beside the declared tables (secondary indexes): run at every opening, each made only when
    // missing, so a new file and an upgraded one both have them.
    QStringList supportStatements;
};

// The one connection to the database file, owned by a thread of its own. Nothing touches the file until
// the first call; that call opens it, sets WAL and the busy timeout, and creates or upgrades the schema.
// Calls run one at a time in the order sent; their results resume the caller on the thread that made
// the executor.
class DbExecutor : public QObject {
    Q_OBJECT
public:
    DbExecutor(DbFileOptions options, std::shared_ptr<const CredentialCipher> cipher, QObject* parent = nullptr);
    ~DbExecutor() override;

    // Runs the job on the database thread with the open connection, or with the opening's error. A
    // transaction the connection holds open is committed first, unless the job continues it.
    void post(std::function<void(DbConnection*, std::exception_ptr)> job, bool continuesHeld = false);

    // An awaitable that runs fn on the database thread and resumes on this object's thread.
    template <class R>
    auto call(std::function<R(DbConnection&)> fn, bool continuesHeld = false);

    // The file path once known (after the first opening started).
    QString filePath() const;

    // Where finished calls resume: an object of this executor's thread that stays until the last call in
    // flight has resumed, so a call still resumes after the executor is gone.
    const std::shared_ptr<QObject>& home() const { return home_; }

private:
    DbConnection* ensureOpen();
    void open();
    void createOrUpgrade(DbConnection& connection);
    void runSupportStatements(DbConnection& connection);

    DbFileOptions options_;
    std::shared_ptr<const CredentialCipher> cipher_;
    std::shared_ptr<QObject> home_;
    QThread thread_;
    QObject* worker_ = nullptr;
    bool started_ = false;
    // Owned by the database thread.
    std::unique_ptr<DbConnection> connection_;
    std::exception_ptr openError_;
    mutable std::mutex pathMutex_;
    QString filePath_;
};

template <class R>
class DbCallAwaiter {
public:
    DbCallAwaiter(DbExecutor* executor, std::function<R(DbConnection&)> fn, bool continuesHeld)
        : executor_(executor), fn_(std::move(fn)), continuesHeld_(continuesHeld), state_(std::make_shared<State>()) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) {
        state_->handle = handle;
        auto state = state_;
        auto fn = std::move(fn_);
        std::shared_ptr<QObject> home = executor_->home();
        executor_->post([state, fn, home](DbConnection* connection, std::exception_ptr openError) {
            if (openError) {
                state->outcome.error = openError;
            } else {
                try {
                    if constexpr (std::is_void_v<R>) {
                        fn(*connection);
                        state->outcome.value.emplace();
                    } else {
                        state->outcome.value.emplace(fn(*connection));
                    }
                } catch (...) {
                    state->outcome.error = std::current_exception();
                }
                state->outcome.touched = connection->takeTouched();
            }
            // The resumption holds no reference to `home`: a queued event dropped under Qt's event
            // lock must not release the last one, whose deleter posts.
            QMetaObject::invokeMethod(home.get(), [state] { state->handle.resume(); }, Qt::QueuedConnection);
        }, continuesHeld_);
    }
    DbOutcome<R> await_resume() { return std::move(state_->outcome); }

private:
    struct State {
        DbOutcome<R> outcome;
        std::coroutine_handle<> handle;
    };
    DbExecutor* executor_;
    std::function<R(DbConnection&)> fn_;
    bool continuesHeld_ = false;
    std::shared_ptr<State> state_;
};

template <class R>
auto DbExecutor::call(std::function<R(DbConnection&)> fn, bool continuesHeld) {
    return DbCallAwaiter<R>(this, std::move(fn), continuesHeld);
}

// The unopened executor of the application's database file.
std::unique_ptr<DbExecutor> createExecutor(DbFileOptions options, std::shared_ptr<const CredentialCipher> cipher);

}  // namespace db
