#include "core/cache/caching_secure_storage.h"

QCoro::Task<std::optional<QString>> CachingSecureStorage::read(QString key) {
    if (const auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;
    const auto backing = backing_;
    std::optional<QString> value = co_await backing->read(key);
    // A write or removal that finished meanwhile is newer than what was read.
    if (const auto it = cache_.constFind(key); it != cache_.constEnd()) co_return *it;
    cache_.insert(key, value);
    co_return value;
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
