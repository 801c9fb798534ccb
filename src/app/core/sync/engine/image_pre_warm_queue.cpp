#include "core/sync/engine/image_pre_warm_queue.h"

#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/helpers/detached.h"

ImagePreWarmQueue::ImagePreWarmQueue(ItemImageCacheManager* cache) : cache_(cache) {}

ImagePreWarmQueue::~ImagePreWarmQueue() { *alive_ = false; }

void ImagePreWarmQueue::enqueue(Batch batch) {
    if (!cache_ || batch.empty()) return;
    queue_.push_back(std::move(batch));
    if (!running_) {
        running_ = true;
        detached(work());
    }
}

void ImagePreWarmQueue::evict(qint64 itemId) {
    if (cache_) cache_->evict(itemId);
}

QCoro::Task<> ImagePreWarmQueue::work() {
    std::shared_ptr<bool> alive = alive_;
    while (*alive && !queue_.empty()) {
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        co_await cache_->preWarm(std::move(batch));
    }
    if (*alive) running_ = false;
}
