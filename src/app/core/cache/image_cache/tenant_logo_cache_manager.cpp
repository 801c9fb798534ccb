/*
 * Fetches a logo into the shared image cache unless a fresh file is already there.
 */
#include "core/cache/image_cache/tenant_logo_cache_manager.h"

namespace {
constexpr std::chrono::seconds kThirtyDays{2'592'000};
}  // namespace

ImageCacheConfig TenantLogoCacheManager::config() {
    ImageCacheConfig config;
    config.storeName = QStringLiteral("tenantLogoCache");
    config.maxEntries = 50;
    config.stalePeriod = kThirtyDays;
    return config;
}

TenantLogoCacheManager::TenantLogoCacheManager(std::shared_ptr<ImageFileCache> cache) : cache_(std::move(cache)) {}

QCoro::Task<> TenantLogoCacheManager::preWarm(std::optional<QString> url) {
    if (!url || url->isEmpty()) co_return;
    // Keeps the cache alive through the download, even if this manager goes first.
    std::shared_ptr<ImageFileCache> cache = cache_;
    if (cache->cachedFile(*url)) co_return;
    // The result is dropped: a failed download just leaves the logo uncached.
    co_await cache->download(*url, *url);
}

