/*
 * Feeds item pictures to the image cache from a single background coroutine. Batches are trimmed
 * as they are queued, and work() drains them in order; a catalog run holds back its start until
 * endCatalogRun.
 */
#include "core/sync/engine/image_pre_warm_queue.h"

#include "core/cache/image_cache/image_file_cache.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/helpers/detached.h"

#include <algorithm>

ImagePreWarmQueue::ImagePreWarmQueue(ItemImageCacheManager* cache)
    : cache_(cache ? cache->sharedCache() : nullptr),
      capacity_(cache_ ? std::size_t(std::max(0, cache_->config().maxEntries)) : 0) {}

ImagePreWarmQueue::~ImagePreWarmQueue() { *alive_ = false; }

void ImagePreWarmQueue::enqueue(Batch batch) {
    if (!cache_) return;
    Batch kept;
    // The subtraction cannot wrap, since taken_ stops growing at capacity_.
    kept.reserve(std::min(batch.size(), capacity_ - taken_));
    for (auto& entry : batch) {
        if (taken_ >= capacity_) break;
        if (entry.second.isEmpty()) continue;
        kept.push_back(std::move(entry));
        ++taken_;
    }
    if (kept.empty()) return;
    queue_.push_back(std::move(kept));
    if (!inCatalogRun_) startWork();
}

void ImagePreWarmQueue::startWork() {
    if (running_ || queue_.empty()) return;
    // Set before the coroutine starts, so a second call cannot launch another worker.
    running_ = true;
    detached(work());
}

void ImagePreWarmQueue::beginCatalogRun() {
    inCatalogRun_ = true;
    taken_ = 0;
}

void ImagePreWarmQueue::endCatalogRun() {
    inCatalogRun_ = false;
    // If pictures are still pending, work() clears the count once the queue is empty.
    if (queue_.empty() && !running_) taken_ = 0;
    startWork();
}

void ImagePreWarmQueue::evict(qint64 itemId) {
    if (cache_) cache_->remove(ItemImageCacheManager::cacheKey(itemId));
}

QCoro::Task<> ImagePreWarmQueue::work() {
    // Its own copy of the flag outlives the queue, so members are touched after co_await only if
    // the queue still exists.
    std::shared_ptr<bool> alive = alive_;
    while (*alive && !queue_.empty()) {
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        co_await ItemImageCacheManager::preWarmInto(cache_, std::move(batch));
    }
    if (*alive) {
        running_ = false;
        if (!inCatalogRun_) taken_ = 0;
    }
}
