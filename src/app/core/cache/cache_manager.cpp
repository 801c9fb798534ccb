#include "core/cache/cache_manager.h"

#include "core/cache/secure_storage.h"
#include "injection_container/service_locator.h"

namespace {
std::shared_ptr<SecureStorage> storage() { return sl.get<SecureStorage>(); }
}  // namespace

QCoro::Task<std::optional<QString>> CacheManager::getString(QString key) {
    const auto secure = storage();
    co_return co_await secure->read(key);
}

QCoro::Task<std::optional<bool>> CacheManager::getBool(QString key) {
    const std::optional<QString> text = co_await getString(key);
    if (text == QStringLiteral("true")) co_return true;
    if (text == QStringLiteral("false")) co_return false;
    co_return std::nullopt;
}

QCoro::Task<bool> CacheManager::containsKey(QString key) {
    const auto secure = storage();
    co_return co_await secure->contains(key);
}

QCoro::Task<> CacheManager::remove(QString key) {
    const auto secure = storage();
    co_await secure->remove(key);
}
