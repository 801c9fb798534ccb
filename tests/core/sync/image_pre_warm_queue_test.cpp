#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/helpers/clock.h"
#include "core/sync/engine/image_pre_warm_queue.h"
#include "support/await.h"
#include "support/loopback_http_server.h"

namespace {

// The queue over a real cache that keeps three pictures, fed by a loopback server.
class ImagePreWarmQueueTest : public ::testing::Test {
protected:
    ImagePreWarmQueueTest() {
        LoopbackHttpServer::Response png;
        png.body = QByteArray(64, 'p');
        png.contentType = "image/png";
        for (int i = 1; i <= 9; ++i) http.on(QStringLiteral("GET"), QStringLiteral("/p%1.png").arg(i), png);
        ImageCacheConfig config = ItemImageCacheManager::config();
        config.maxEntries = 3;
        config.rootDirectory = root.path();
        cache = std::make_unique<ItemImageCacheManager>(std::make_shared<ImageFileCache>(config, clock));
        queue = std::make_unique<ImagePreWarmQueue>(cache.get());
    }
    ImagePreWarmQueue::Batch batch(std::initializer_list<int> ids) const {
        ImagePreWarmQueue::Batch out;
        for (int id : ids) out.emplace_back(id, id < 0 ? QString() : http.baseUrl() + QStringLiteral("/p%1.png").arg(id));
        return out;
    }
    bool drained() { return test_support::waitUntil([&] { return !queue->isRunning(); }); }
    bool cached(int id) { return cache->cache().cachedFile(ItemImageCacheManager::cacheKey(id)).has_value(); }

    QTemporaryDir root;
    ManualClock clock;
    LoopbackHttpServer http;
    std::unique_ptr<ItemImageCacheManager> cache;
    std::unique_ptr<ImagePreWarmQueue> queue;
};

TEST_F(ImagePreWarmQueueTest, TakesNoMorePicturesThanTheCacheKeeps) {
    EXPECT_EQ(queue->capacity(), 3u);
    queue->beginCatalogRun();
    queue->enqueue(batch({1, -2, 2}));  // an item without a picture takes no room
    queue->enqueue(batch({3, 4, 5}));
    // The pictures wait for the end of the download.
    QCoreApplication::processEvents();
    EXPECT_FALSE(queue->isRunning());
    EXPECT_EQ(queue->pendingBatches(), 2u);
    EXPECT_EQ(http.requestCount(), 0);
    queue->endCatalogRun();
    ASSERT_TRUE(drained());
    EXPECT_EQ(http.requestCount(), 3);
    for (int id : {1, 2, 3}) EXPECT_TRUE(cached(id)) << id;
    EXPECT_FALSE(cached(4));
    // A catalog download's budget holds until it ends and the queue runs dry.
    queue->beginCatalogRun();
    queue->enqueue(batch({1, 2, 3}));
    queue->enqueue(batch({6}));
    queue->endCatalogRun();
    ASSERT_TRUE(drained());
    EXPECT_EQ(http.requestCount(), 3);  // 1, 2 and 3 are held already
    EXPECT_FALSE(cached(6));

    // Outside a download the budget lasts until the queue runs dry: a changed item is fetched.
    queue->enqueue(batch({7}));
    ASSERT_TRUE(drained());
    EXPECT_EQ(http.requestCount(), 4);
    EXPECT_TRUE(cached(7));
    // A new catalog download starts a new budget.
    queue->beginCatalogRun();
    queue->enqueue(batch({8, 9}));
    queue->endCatalogRun();
    ASSERT_TRUE(drained());
    EXPECT_EQ(http.requestCount(), 6);
    EXPECT_EQ(cache->cache().entryCount(), 3);
}

TEST_F(ImagePreWarmQueueTest, AQueueWithoutACacheTakesNothing) {
    ImagePreWarmQueue none(nullptr);
    none.enqueue(batch({1}));
    EXPECT_FALSE(none.isRunning());
    EXPECT_EQ(none.pendingBatches(), 0u);
    EXPECT_EQ(http.requestCount(), 0);
}

}  // namespace
