/*
 * Forwards lookups and deletions to the secure storage, one storage call per operation, and reads
 * stored flags from their text form.
 */
#include "core/cache/cache_manager.h"

#include "core/cache/secure_storage.h"

CacheManager::CacheManager(std::shared_ptr<SecureStorage> storage) : storage_(std::move(storage)) {}

// Each operation holds the storage itself, so it completes even when this accessor goes first.
QCoro::Task<std::optional<QString>> CacheManager::getString(QString key) {
    const std::shared_ptr<SecureStorage> storage = storage_;
    co_return co_await storage->read(key);
}

QCoro::Task<std::optional<bool>> CacheManager::getBool(QString key) {
    const std::shared_ptr<SecureStorage> storage = storage_;
    const std::optional<QString> text = co_await storage->read(key);
    // The match is exact, and an absent key gives an empty optional that equals neither text, so
    // "True", "1" and a missing item all end as nothing.
    if (text == QStringLiteral("true")) co_return true;
    if (text == QStringLiteral("false")) co_return false;
    co_return std::nullopt;
}

QCoro::Task<bool> CacheManager::containsKey(QString key) {
    const std::shared_ptr<SecureStorage> storage = storage_;
    co_return co_await storage->contains(key);
}

// The storage's own answer is dropped, so a caller cannot tell a refused removal from a done one.
QCoro::Task<> CacheManager::remove(QString key) {
    const std::shared_ptr<SecureStorage> storage = storage_;
    co_await storage->remove(key);
}
