/*
 * Turns item ids into keys of the shared image cache and queues batches of pictures for background
 * download.
 */
#include "core/cache/image_cache/item_image_cache_manager.h"

#include <QCoroFuture>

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

// Item 42 gives "item_42". The URL is not part of the key, so a changed URL keeps serving the old
// picture until it goes stale or evict() is called.
QString ItemImageCacheManager::cacheKey(qint64 itemId) { return QStringLiteral("item_") + QString::number(itemId); }

ItemImageCacheManager::ItemImageCacheManager(std::shared_ptr<ImageFileCache> cache) : cache_(std::move(cache)) {}

QCoro::Task<> ItemImageCacheManager::preWarm(std::vector<std::pair<qint64, QString>> urls) {
    // The cache is passed by value into a static coroutine, so the wait depends on the cache but
    // not on this manager.
    return preWarmInto(cache_, std::move(urls));
}

QCoro::Task<> ItemImageCacheManager::preWarmInto(std::shared_ptr<ImageFileCache> cache,
                                                 std::vector<std::pair<qint64, QString>> urls) {
    std::vector<ImageFileCache::Entry> entries;
    entries.reserve(urls.size());
    // Moves each URL out of the list, which this coroutine owns.
    for (auto& [itemId, url] : urls)
        if (!url.isEmpty()) entries.push_back({cacheKey(itemId), std::move(url)});
    // In order on the cache's own thread; a failure leaves that item for its widget to fetch.
    QFuture<void> done = cache->fetchInBackground(std::move(entries));
    co_await done;
}

void ItemImageCacheManager::evict(qint64 itemId) { cache_->remove(cacheKey(itemId)); }
