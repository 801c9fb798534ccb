#pragma once

#include <QCoroTask>
#include <QString>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class ItemImageCacheManager;

// One background queue of catalog pictures to cache: batches are handed over without waiting and
// downloaded one after the other, so pages never wait for pictures and downloads never pile up.
class ImagePreWarmQueue {
public:
    using Batch = std::vector<std::pair<qint64, QString>>;

    explicit ImagePreWarmQueue(ItemImageCacheManager* cache);
    ~ImagePreWarmQueue();

    void enqueue(Batch batch);
    void evict(qint64 itemId);
    std::size_t pendingBatches() const { return queue_.size(); }
    bool isRunning() const { return running_; }

private:
    QCoro::Task<> work();

    ItemImageCacheManager* cache_;
    std::deque<Batch> queue_;
    bool running_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
