#pragma once

#include <QCoroTask>
#include <QObject>
#include <atomic>
#include <functional>
#include <future>
#include <memory>

#include "core/components/database/engine/db_connection.h"
#include "core/components/database/migrations/migration_environment.h"

// What a step works with: the connection being opened (inside the upgrade's transaction) and the
// environment. Work outside the file (preferences, secure storage, error tracking) runs as tasks on
// the thread that made the database while the database thread waits for them, so no step ever waits
// for the open it is part of.
class MigrationContext {
public:
    MigrationContext(db::DbConnection& connection, const MigrationEnvironment& environment, QObject* home,
                     std::shared_ptr<std::atomic<bool>> abandoned)
        : connection_(connection), environment_(environment), home_(home), abandoned_(std::move(abandoned)) {}

    db::DbConnection& db() { return connection_; }
    const MigrationEnvironment& environment() const { return environment_; }
    // The session store; throws when the database was made without one. Tasks hold it by this pointer,
    // so it outlives a task that is still running when the database closes.
    std::shared_ptr<MigrationSessionStore> session();
    // The legacy secure-storage items, read and deleted by key.
    std::optional<QString> legacyString(const QString& key);
    // true for "true", false for "false", none for any other text or no item.
    std::optional<bool> legacyBool(const QString& key);
    bool legacyContains(const QString& key);
    void legacyRemove(const QString& key);

    // Runs the task on the database's home thread and returns its value (or rethrows its error).
    template <class T>
    T await(std::function<QCoro::Task<T>()> work);
    void await(std::function<QCoro::Task<>()> work);

private:
    void post(std::function<void()> job);
    template <class T>
    T wait(std::future<T>& future);
    std::shared_ptr<SecureStorage> legacy();

    db::DbConnection& connection_;
    const MigrationEnvironment& environment_;
    QObject* home_;  // lives on the thread that made the database, as long as the database
    std::shared_ptr<std::atomic<bool>> abandoned_;
};

// Lets the fulfilling task run on (it never throws).
void detachedFulfil(QCoro::Task<> task);

namespace migration_detail {

template <class T>
QCoro::Task<> fulfil(std::function<QCoro::Task<T>()> work, std::shared_ptr<std::promise<T>> promise) {
    try {
        if constexpr (std::is_void_v<T>) {
            co_await work();
            promise->set_value();
        } else {
            T value = co_await work();
            promise->set_value(std::move(value));
        }
    } catch (...) {
        promise->set_exception(std::current_exception());
    }
}


}  // namespace migration_detail

template <class T>
T MigrationContext::wait(std::future<T>& future) {
    while (future.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (abandoned_ && abandoned_->load()) {
            throw db::DatabaseError(db::DatabaseError::Kind::Closed,
                                    QStringLiteral("The database closed while it was being upgraded"));
        }
    }
    return future.get();
}

template <class T>
T MigrationContext::await(std::function<QCoro::Task<T>()> work) {
    auto promise = std::make_shared<std::promise<T>>();
    std::future<T> future = promise->get_future();
    post([work = std::move(work), promise] { detachedFulfil(migration_detail::fulfil<T>(work, promise)); });
    return wait(future);
}

