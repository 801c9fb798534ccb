#pragma once

#include <QString>
#include <memory>
#include <utility>
#include <vector>

#include <QCoroTask>

#include "core/cache/image_cache/image_file_cache.h"

// The cache of catalogue item pictures, keyed by "item_" and the item id. The run has one, made
// by the registry.
class ItemImageCacheManager {
public:
    static ImageCacheConfig config();
    static QString cacheKey(qint64 itemId);

    explicit ItemImageCacheManager(std::shared_ptr<ImageFileCache> cache);

    ImageFileCache& cache() const { return *cache_; }
    // The cache itself, for work that may outlive this manager (a background queue).
    std::shared_ptr<ImageFileCache> sharedCache() const { return cache_; }
    // Caches each item's image in order, one after the other, on the cache's own thread; an
    // empty URL is skipped and a failed one does not stop the rest. Never fails.
    QCoro::Task<> preWarm(std::vector<std::pair<qint64, QString>> urls);
    // The same into a given item cache.
    static QCoro::Task<> preWarmInto(std::shared_ptr<ImageFileCache> cache, std::vector<std::pair<qint64, QString>> urls);
    void evict(qint64 itemId);

private:
    std::shared_ptr<ImageFileCache> cache_;
};
