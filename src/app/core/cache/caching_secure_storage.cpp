/*
 * Answers reads from memory and sends changes on to the backing store. A write or removal updates
 * the cache first, then store() passes it on and settle() records whether it was taken. Refused
 * values collect in unstored_, which drives one timer at a time; its retry() sends them through
 * store() again. A cached empty optional means the key is known to be absent, which differs from a
 * key not in the cache.
 */
#include "core/cache/caching_secure_storage.h"

#include <QCoroFuture>
#include <QPromise>
#include <algorithm>

#include "core/helpers/clock.h"
#include "core/helpers/detached.h"

CachingSecureStorage::CachingSecureStorage(std::shared_ptr<SecureStorage> backing, Clock* clock)
    : backing_(std::move(backing)), clock_(clock) {}

CachingSecureStorage::CachingSecureStorage(std::shared_ptr<SecureStorage> backing, std::shared_ptr<Clock> clock)
    : backing_(std::move(backing)), clockKeeper_(std::move(clock)), clock_(clockKeeper_.get()) {}

// A store() or retry() still suspended holds its own copy of this flag and, on seeing false,
// touches no member.
CachingSecureStorage::~CachingSecureStorage() { *alive_ = false; }

QCoro::Task<std::optional<QString>> CachingSecureStorage::read(QString key) {
    if (const auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;
    if (const auto it = reading_.constFind(key); it != reading_.constEnd()) {
        QFuture<void> pending = *it;
        co_await pending;
        // Still missing when the awaited read threw; this caller then makes a read of its own.
        if (const auto cached = cache_.constFind(key); cached != cache_.constEnd()) co_return *cached;
    }
    QPromise<void> done;
    done.start();
    reading_.insert(key, done.future());
    const auto backing = backing_;
    std::optional<QString> value;
    try {
        value = co_await backing->read(key);
    } catch (...) {
        reading_.remove(key);
        done.finish();
        throw;
    }
    // A write or removal that finished meanwhile is newer than what was read.
    if (!cache_.contains(key)) cache_.insert(key, value);
    reading_.remove(key);
    done.finish();
    co_return cache_.value(key);
}

QCoro::Task<bool> CachingSecureStorage::write(QString key, QString value) {
    // Cached before the backing store is asked, so a read made meanwhile already gets the new
    // value.
    cache_.insert(key, value);
    return store(std::move(key), std::move(value));
}

QCoro::Task<bool> CachingSecureStorage::remove(QString key) {
    cache_.insert(key, std::nullopt);
    return store(std::move(key), std::nullopt);
}

QCoro::Task<bool> CachingSecureStorage::contains(QString key) { co_return (co_await read(std::move(key))).has_value(); }

QCoro::Task<bool> CachingSecureStorage::store(QString key, std::optional<QString> value) {
    const auto backing = backing_;
    const std::shared_ptr<bool> alive = alive_;
    const bool stored = value ? co_await backing->write(key, *value) : co_await backing->remove(key);
    if (*alive) settle(key, value, stored);
    co_return stored;
}

void CachingSecureStorage::settle(const QString& key, const std::optional<QString>& value, bool stored) {
    if (cache_.value(key) != value) return;  // a newer write or removal settles this key
    const bool wasAllStored = unstored_.isEmpty();
    if (stored) unstored_.remove(key);
    else unstored_.insert(key, value);
    if (unstored_.isEmpty()) {
        retryTimer_.reset();
        nextRetry_ = kFirstRetry;
    } else {
        scheduleRetry();
    }
    if (wasAllStored != unstored_.isEmpty()) Q_EMIT storedChanged(unstored_.isEmpty());
}

void CachingSecureStorage::scheduleRetry() {
    // During a round, settle() calls this for each refused item; retrying_ holds the timer back
    // until the round is over.
    if (!clock_ || retryTimer_ || retrying_) return;
    retryTimer_ = clock_->singleShot(nextRetry_, [this] { detached(retry()); });
}

QCoro::Task<> CachingSecureStorage::retry() {
    retryTimer_.reset();
    retrying_ = true;
    const std::shared_ptr<bool> alive = alive_;
    // A copy, because settle() changes unstored_ while the loop is suspended.
    const auto pending = unstored_;
    for (auto it = pending.constBegin(); it != pending.constEnd(); ++it) {
        // The value was replaced since the copy was taken, and sending the old one would overwrite
        // the newer in the backing store.
        if (cache_.value(it.key()) != it.value()) continue;
        try {
            co_await store(it.key(), it.value());
        } catch (const std::exception&) {
            // stays unstored; the next round tries again
        }
        if (!*alive) co_return;
    }
    retrying_ = false;
    if (unstored_.isEmpty()) co_return;
    // The waits run 5, 10, 20, 40, 80, 160 and then 300 seconds, where they stay.
    nextRetry_ = std::min(nextRetry_ * 2, kLongestRetry);
    scheduleRetry();
}
