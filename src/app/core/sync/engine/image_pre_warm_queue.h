#pragma once

#include <QCoroTask>
#include <QString>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

class ImageFileCache;
class ItemImageCacheManager;

// One background queue of catalog pictures to cache: batches are handed over without waiting and
// downloaded one after the other, so pages never wait for pictures and downloads never pile up.
// It takes no more pictures than the cache keeps: during a catalog download (between
// beginCatalogRun and endCatalogRun), and otherwise from the time it starts until it runs dry,
// the first `capacity` entries with a picture are kept and the rest are dropped (their widgets
// fetch them when shown); a catalog of 100,000 items would otherwise download 90,000 pictures
// only to evict them. The pictures of a catalog download wait for its end: they would otherwise
// share the tenant and the machine with the pages.
class ImagePreWarmQueue {
public:
    using Batch = std::vector<std::pair<qint64, QString>>;

    explicit ImagePreWarmQueue(ItemImageCacheManager* cache);
    ~ImagePreWarmQueue();

    // Keeps at most the cache's most entries a run (0: none).
    void enqueue(Batch batch);
    void beginCatalogRun();
    void endCatalogRun();
    void evict(qint64 itemId);
    std::size_t pendingBatches() const { return queue_.size(); }
    std::size_t capacity() const { return capacity_; }
    // Entries taken since the queue last ran dry.
    std::size_t takenThisRun() const { return taken_; }
    bool isRunning() const { return running_; }

private:
    void startWork();
    QCoro::Task<> work();

    // The manager's cache, held: a batch may end after the registry let the manager go.
    std::shared_ptr<ImageFileCache> cache_;
    std::size_t capacity_ = 0;
    std::size_t taken_ = 0;
    bool inCatalogRun_ = false;
    std::deque<Batch> queue_;
    bool running_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
