#include "core/cache/image_cache/item_image_cache_manager.h"

namespace {
constexpr std::chrono::seconds kThirtyDays{2'592'000};
}  // namespace

ImageCacheConfig ItemImageCacheManager::config() {
    ImageCacheConfig config;
    config.storeName = QStringLiteral("itemImageCache");
    config.maxEntries = 10'000;
    config.stalePeriod = kThirtyDays;
    return config;
}

QString ItemImageCacheManager::cacheKey(qint64 itemId) { return QStringLiteral("item_") + QString::number(itemId); }

ItemImageCacheManager::ItemImageCacheManager(std::shared_ptr<ImageFileCache> cache) : cache_(std::move(cache)) {}

QCoro::Task<> ItemImageCacheManager::preWarm(std::vector<std::pair<qint64, QString>> urls) {
    std::shared_ptr<ImageFileCache> cache = cache_;
    for (const auto& [itemId, url] : urls) {
        if (url.isEmpty()) continue;
        const QString key = cacheKey(itemId);
        if (cache->cachedFile(key)) continue;
        co_await cache->download(url, key);  // a failure leaves this item for its widget to fetch
    }
}

void ItemImageCacheManager::evict(qint64 itemId) { cache_->remove(cacheKey(itemId)); }
