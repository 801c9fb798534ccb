/*
 * Carries work from the database thread to the thread that made the database and blocks until it
 * is done. await posts a job to the home object; there fulfil runs the task and puts its value or
 * error into a promise, whose future wait polls. The legacy functions wrap single secure-storage
 * calls in this path.
 */
#include "core/components/database/migrations/migration_context.h"

#include <QThread>

#include "core/cache/secure_storage.h"
#include "core/helpers/detached.h"

void detachedFulfil(QCoro::Task<> task) { detached(std::move(task)); }

std::shared_ptr<MigrationSessionStore> MigrationContext::session() {
    if (!environment_.session) {
        throw db::DatabaseError(db::DatabaseError::Kind::OpenFailed,
                                QStringLiteral("The upgrade needs the session store, which was not given"));
    }
    return environment_.session;
}

std::shared_ptr<SecureStorage> MigrationContext::legacy() {
    if (!environment_.legacyStorage) {
        throw db::DatabaseError(db::DatabaseError::Kind::OpenFailed,
                                QStringLiteral("The upgrade needs secure storage, which was not given"));
    }
    return environment_.legacyStorage;
}

// On the home thread, the wait that follows would block the very event loop that has to run the
// queued job, so that case is refused, as is a missing home.
void MigrationContext::post(std::function<void()> job) {
    QObject* home = home_;
    if (!home || home->thread() == QThread::currentThread()) {
        throw db::DatabaseError(db::DatabaseError::Kind::OpenFailed,
                                QStringLiteral("The upgrade cannot reach the thread that made the database"));
    }
    QMetaObject::invokeMethod(home, std::move(job), Qt::QueuedConnection);
}

void MigrationContext::await(std::function<QCoro::Task<>()> work) {
    // Shared, because wait may throw on abandonment while the task still runs and has yet to
    // fulfil the promise.
    auto promise = std::make_shared<std::promise<void>>();
    std::future<void> future = promise->get_future();
    // fulfil takes work by value, so what it captured lives on in the coroutine frame after the
    // posted lambda is gone.
    post([work = std::move(work), promise] { detachedFulfil(migration_detail::fulfil<void>(work, promise)); });
    wait(future);
}

std::optional<QString> MigrationContext::legacyString(const QString& key) {
    std::shared_ptr<SecureStorage> storage = legacy();
    return await<std::optional<QString>>([storage, key] { return storage->read(key); });
}

std::optional<bool> MigrationContext::legacyBool(const QString& key) {
    const std::optional<QString> text = legacyString(key);
    if (text == QStringLiteral("true")) return true;
    if (text == QStringLiteral("false")) return false;
    return std::nullopt;
}

bool MigrationContext::legacyContains(const QString& key) {
    std::shared_ptr<SecureStorage> storage = legacy();
    return await<bool>([storage, key] { return storage->contains(key); });
}

void MigrationContext::legacyRemove(const QString& key) {
    std::shared_ptr<SecureStorage> storage = legacy();
    // The returned bool is dropped: only an exception fails the step.
    await<bool>([storage, key] { return storage->remove(key); });
}
