#include "core/cache/caching_secure_storage.h"

#include <QCoroFuture>
#include <QPromise>

QCoro::Task<std::optional<QString>> CachingSecureStorage::read(QString key) {
    if (const auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;
    if (const auto it = reading_.constFind(key); it != reading_.constEnd()) {
        QFuture<void> pending = *it;
        co_await pending;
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
    cache_.insert(key, value);
    const auto backing = backing_;
    co_return co_await backing->write(std::move(key), std::move(value));
}

QCoro::Task<bool> CachingSecureStorage::remove(QString key) {
    cache_.insert(key, std::nullopt);
    const auto backing = backing_;
    co_return co_await backing->remove(std::move(key));
}

QCoro::Task<bool> CachingSecureStorage::contains(QString key) { co_return (co_await read(std::move(key))).has_value(); }
