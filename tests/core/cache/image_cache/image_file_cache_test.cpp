/*
 * Checks the image file cache and the two managers built on it, one for tenant logos and one for
 * item images. Downloads go over real HTTP to a loopback server that counts requests, so a test
 * can tell a cached answer from a new fetch, while a manual clock decides the age of entries. Most
 * checks compare the index, the files on disk and the request count, which have to agree. The last
 * tests cover fetches in the background, including a cache destroyed while they are still waiting.
 */
#include <QDir>
#include <QNetworkAccessManager>
#include <QThread>
#include <atomic>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "core/cache/image_cache/image_file_cache.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/settle.h"

using namespace std::chrono_literals;
using test_support::await;

namespace {

// The default body is 64 plain letters and no real picture, so these tests depend on status, size
// and content type, not on decoding.
LoopbackHttpServer::Response png(QByteArray bytes = QByteArray(64, 'p')) {
    LoopbackHttpServer::Response response;
    response.body = std::move(bytes);
    response.contentType = "image/png";
    return response;
}

LoopbackHttpServer::Response answer(int status, QByteArray body, QByteArray contentType = "application/json") {
    LoopbackHttpServer::Response response;
    response.status = status;
    response.body = std::move(body);
    response.contentType = std::move(contentType);
    return response;
}

class ImageFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.on(QStringLiteral("GET"), QStringLiteral("/logo.png"), png());
        // Routes item0 to item7 exist for every test; other paths are added by the tests that need
        // them.
        for (int i = 0; i < 8; ++i) http.on(QStringLiteral("GET"), QStringLiteral("/item%1.png").arg(i), png());
        http.on(QStringLiteral("GET"), QStringLiteral("/missing.png"), answer(404, "{}"));
    }

    std::shared_ptr<ImageFileCache> makeCache(ImageCacheConfig config) {
        // Replaces the root in every configuration, so files stay in the fixture's temporary
        // directory. Two caches made from the same configuration share one directory, which is how
        // a restart is imitated.
        config.rootDirectory = root.path();
        return std::make_shared<ImageFileCache>(std::move(config), clock);
    }

    QString url(const QString& path) const { return http.baseUrl() + path; }

    QStringList filesIn(const ImageFileCache& cache) const {
        // Looks at the disk and not at the index, so a file left behind by an eviction or a failed
        // download would be noticed.
        return QDir(cache.directory()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir root;
    ManualClock clock;
    LoopbackHttpServer http;
};

TEST_F(ImageFileCacheTest, FilesAreNamedByTheHashOfTheKeyOnly) {
    auto cache = makeCache(ItemImageCacheManager::config());
    EXPECT_TRUE(cache->directory().endsWith(QStringLiteral("/itemImageCache")));
    ASSERT_TRUE(await(cache->download(url(QStringLiteral("/item1.png")), QStringLiteral("item_42"))));

    EXPECT_EQ(filesIn(*cache), QStringList{ImageFileCache::fileNameFor(QStringLiteral("item_42"))});
    // The digest is written out in full because calling the same function twice would not notice a
    // change of scheme, and such a change would leave existing files unreachable.
    EXPECT_EQ(ImageFileCache::fileNameFor(QStringLiteral("item_42")),
              QStringLiteral("c4e37a05445c48a1100851693335463d4d969e553818590d04ff114e51a4ec1a"));  // SHA-256
    const QString name = filesIn(*cache).value(0);
    EXPECT_FALSE(name.contains(QStringLiteral("item")));
    EXPECT_FALSE(name.contains(QStringLiteral("127.0.0.1")));
    EXPECT_EQ(cache->cachedFile(QStringLiteral("item_42")), QDir(cache->directory()).filePath(name));
}

TEST_F(ImageFileCacheTest, OnlyHttpUrlsAreFetched) {
    auto cache = makeCache(TenantLogoCacheManager::config());
    // Besides other schemes, the list holds a path with no scheme, an http address with no host,
    // and a null string. The zero request count below shows they are turned down before any
    // request is sent.
    for (const QString& bad :
         {QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/logo.png"),
          QStringLiteral("data:image/png;base64,AAAA"), QStringLiteral("javascript:alert(1)"), QStringLiteral("/logo.png"),
          QStringLiteral("http://"), QString(), QStringLiteral("qrc:/logo.png")}) {
        EXPECT_FALSE(await(cache->download(bad))) << bad.toStdString();
        EXPECT_FALSE(await(cache->getFile(bad)).has_value()) << bad.toStdString();
    }
    EXPECT_EQ(http.requestCount(), 0);
    EXPECT_TRUE(filesIn(*cache).isEmpty());
}

TEST_F(ImageFileCacheTest, LargeAndFailedDownloadsAreNotStored) {
    ImageCacheConfig config = TenantLogoCacheManager::config();
    // The 64-byte logo fits under this limit and the 5000-byte body does not, so size alone
    // separates them.
    config.maxFileBytes = 1000;
    auto cache = makeCache(config);
    http.on(QStringLiteral("GET"), QStringLiteral("/huge.png"), png(QByteArray(5000, 'h')));
    http.on(QStringLiteral("GET"), QStringLiteral("/empty.png"), png(QByteArray()));
    http.on(QStringLiteral("GET"), QStringLiteral("/broken.png"), answer(500, "oops", "text/plain"));
    for (const QString& path : {QStringLiteral("/huge.png"), QStringLiteral("/empty.png"), QStringLiteral("/broken.png"),
                                QStringLiteral("/missing.png")})
        EXPECT_FALSE(await(cache->download(url(path)))) << path.toStdString();
    // A good download after the four failures shows they did not upset the cache, and makes the
    // expected count 1 and not 0.
    EXPECT_TRUE(await(cache->download(url(QStringLiteral("/logo.png")))));
    EXPECT_EQ(cache->entryCount(), 1);
}

TEST_F(ImageFileCacheTest, TheEntryLimitDropsTheOldestDownloadsAndHoldsAcrossARestart) {
    ImageCacheConfig config = TenantLogoCacheManager::config();
    // Five downloads with room for three: k0 and k1 must go, while k2, k3 and k4 stay.
    config.maxEntries = 3;
    auto cache = makeCache(config);
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(await(cache->download(url(QStringLiteral("/item%1.png").arg(i)), QStringLiteral("k%1").arg(i))));
        // Gives each entry its own download time; with equal times, which one is oldest would be
        // undecided.
        clock.advance(1min);
    }
    EXPECT_EQ(cache->entryCount(), 3);
    EXPECT_EQ(filesIn(*cache).size(), 3);
    EXPECT_FALSE(cache->cachedFile(QStringLiteral("k0")));
    EXPECT_FALSE(cache->cachedFile(QStringLiteral("k1")));
    EXPECT_TRUE(cache->cachedFile(QStringLiteral("k4")));

    // This cache has downloaded nothing, so its three entries can only come from what the first
    // one left on disk. The ages must carry over too, since adding k5 has to push out k2, the
    // oldest of the three.
    auto restarted = makeCache(config);
    EXPECT_EQ(restarted->entryCount(), 3);
    ASSERT_TRUE(await(restarted->download(url(QStringLiteral("/item5.png")), QStringLiteral("k5"))));
    EXPECT_FALSE(restarted->cachedFile(QStringLiteral("k2")));
    EXPECT_TRUE(restarted->cachedFile(QStringLiteral("k3")));
    EXPECT_EQ(filesIn(*restarted).size(), 3);
}

// Files are written on the cache's own thread: downloads in flight together all end stored and indexed.
TEST_F(ImageFileCacheTest, DownloadsInFlightTogetherAreAllStoredAndIndexed) {
    auto cache = makeCache(ItemImageCacheManager::config());
    bool stored[8] = {};
    int done = 0;
    // The lambda captures nothing and takes everything as parameters, because a coroutine copies
    // its parameters into its frame but not the captures of its lambda. The shared pointer passed
    // by value keeps the cache alive until that download ends.
    auto one = [](std::shared_ptr<ImageFileCache> c, QString link, QString key, bool* out, int* count) -> QCoro::Task<> {
        *out = co_await c->download(link, key);
        ++*count;
    };
    // Holds the tasks while they overlap; awaiting each one inside the loop would run the
    // downloads one after another.
    std::vector<QCoro::Task<>> running;
    for (int i = 0; i < 8; ++i)
        running.push_back(one(cache, url(QStringLiteral("/item%1.png").arg(i)), QStringLiteral("item_%1").arg(i), &stored[i], &done));
    ASSERT_TRUE(test_support::waitUntil([&] { return done == 8; }));
    for (int i = 0; i < 8; ++i) {
        EXPECT_TRUE(stored[i]) << i;
        EXPECT_TRUE(cache->cachedFile(QStringLiteral("item_%1").arg(i))) << i;
    }
    EXPECT_EQ(filesIn(*cache).size(), 8);
}

TEST_F(ImageFileCacheTest, TheManagersKeepTheirStoreSettings) {
    EXPECT_EQ(TenantLogoCacheManager::config().storeName, QStringLiteral("tenantLogoCache"));
    EXPECT_EQ(TenantLogoCacheManager::config().maxEntries, 50);
    // 2,592,000 s is 30 days of 86,400 s.
    EXPECT_EQ(TenantLogoCacheManager::config().stalePeriod, 2'592'000s);
    EXPECT_EQ(ItemImageCacheManager::config().storeName, QStringLiteral("itemImageCache"));
    EXPECT_EQ(ItemImageCacheManager::config().maxEntries, 10'000);
    EXPECT_EQ(ItemImageCacheManager::config().stalePeriod, 2'592'000s);
    EXPECT_EQ(ItemImageCacheManager::cacheKey(42), QStringLiteral("item_42"));
}

TEST_F(ImageFileCacheTest, PreWarmingALogoTwiceDownloadsItOnceUntilItGoesStale) {
    TenantLogoCacheManager logos(makeCache(TenantLogoCacheManager::config()));
    // Neither a missing nor an empty address may cause a request; the count of 1 further down
    // belongs to the first real address alone.
    await(logos.preWarm(std::nullopt));
    await(logos.preWarm(QString()));
    await(logos.preWarm(url(QStringLiteral("/logo.png"))));
    await(logos.preWarm(url(QStringLiteral("/logo.png"))));
    EXPECT_EQ(http.requestCount(), 1);
    EXPECT_TRUE(logos.cache().cachedFile(url(QStringLiteral("/logo.png"))));

    // Stops one second short of the stale period, where the logo still counts as fresh. The next
    // second reaches the period exactly and the logo is stale, so the limit itself is already too
    // old. The pre-warm in between must not renew the age, or that last step would not expire it.
    clock.advance(std::chrono::seconds(2'592'000) - 1s);
    await(logos.preWarm(url(QStringLiteral("/logo.png"))));
    EXPECT_EQ(http.requestCount(), 1);
    clock.advance(1s);
    EXPECT_FALSE(logos.cache().cachedFile(url(QStringLiteral("/logo.png"))));
    await(logos.preWarm(url(QStringLiteral("/logo.png"))));
    EXPECT_EQ(http.requestCount(), 2);
    // The new download replaces the stale entry under the same key and does not add a second one.
    EXPECT_EQ(logos.cache().entryCount(), 1);
}

TEST_F(ImageFileCacheTest, ItemPreWarmingSkipsEmptyAndFailingUrlsAndEvictsExactlyOneItem) {
    ItemImageCacheManager items(makeCache(ItemImageCacheManager::config()));
    // Five items give four requests, as item 2 has no address, and three entries, as item 3 is
    // answered with 404. The items listed after those two are still fetched.
    await(items.preWarm({{1, url(QStringLiteral("/item1.png"))},
                         {2, QString()},
                         {3, url(QStringLiteral("/missing.png"))},
                         {42, url(QStringLiteral("/item2.png"))},
                         {421, url(QStringLiteral("/item3.png"))}}));
    EXPECT_EQ(http.requestCount(), 4);
    EXPECT_TRUE(items.cache().cachedFile(ItemImageCacheManager::cacheKey(1)));
    EXPECT_FALSE(items.cache().cachedFile(ItemImageCacheManager::cacheKey(3)));
    EXPECT_EQ(items.cache().entryCount(), 3);

    // Keys item_42 and item_421 share a prefix, so this would catch an eviction that matched only
    // the start of a key.
    items.evict(42);
    items.evict(7);  // nothing cached: nothing happens
    EXPECT_FALSE(items.cache().cachedFile(ItemImageCacheManager::cacheKey(42)));
    EXPECT_TRUE(items.cache().cachedFile(ItemImageCacheManager::cacheKey(421)));
    EXPECT_TRUE(items.cache().cachedFile(ItemImageCacheManager::cacheKey(1)));
    EXPECT_EQ(items.cache().entryCount(), 2);
}

// Pre-warming fetches through a transport of its own, made on the UI thread like the screens' one
// (the program starts no thread of its own for it): each entry without a fresh file is fetched in
// order, failures and refused addresses are skipped.
TEST_F(ImageFileCacheTest, BackgroundFetchesStoreEachMissingEntryThroughATransportOfTheirOwn) {
    // Atomic because the factory below could be called from another thread, which is the very
    // thing being counted.
    std::atomic<int> madeOffTheUiThread = 0;
    std::atomic<int> madeOnTheUiThread = 0;
    ImageCacheConfig config = ItemImageCacheManager::config();
    config.rootDirectory = root.path();
    QThread* ui = QThread::currentThread();
    // The thread is captured by value and the counters by reference, so every transport the cache
    // asks for is recorded here, whichever download wanted it.
    auto cache = std::make_shared<ImageFileCache>(config, clock, [&, ui]() -> std::unique_ptr<QNetworkAccessManager> {
        ++(QThread::currentThread() == ui ? madeOnTheUiThread : madeOffTheUiThread);
        return std::make_unique<QNetworkAccessManager>();
    });
    // Stores the entry named cached before the background run. Its case below points to a
    // different image, so a needless second fetch would show in the request count.
    ASSERT_TRUE(await(cache->download(url(QStringLiteral("/item0.png")), QStringLiteral("cached"))));
    const int before = http.requestCount();
    struct Case {
        const char* key;
        QString link;
        bool stored;
    };
    const std::vector<Case> cases = {
        {"fetched", url(QStringLiteral("/item1.png")), true},
        {"not found", url(QStringLiteral("/missing.png")), false},
        {"not http", QStringLiteral("ftp://127.0.0.1/item2.png"), false},
        {"cached", url(QStringLiteral("/item3.png")), true},  // already held: not fetched again
        {"after the failures", url(QStringLiteral("/item4.png")), true},
    };
    std::vector<ImageFileCache::Entry> entries;
    for (const Case& c : cases) entries.push_back({QString::fromLatin1(c.key), c.link});
    QFuture<void> done = cache->fetchInBackground(std::move(entries));
    ASSERT_TRUE(test_support::waitUntil([&] { return done.isFinished(); }));
    for (const Case& c : cases) EXPECT_EQ(cache->cachedFile(QString::fromLatin1(c.key)).has_value(), c.stored) << c.key;
    EXPECT_EQ(http.requestCount() - before, 3);  // item1, missing, item4
    // The three are the entry stored beforehand and the two successful fetches; the 404 and the
    // ftp address leave nothing behind.
    EXPECT_EQ(cache->entryCount(), 3);
    EXPECT_EQ(filesIn(*cache).size(), 3);
    // One transport was needed for the direct download above, so the whole background run made
    // just one more and used it for all three of its requests.
    EXPECT_EQ(madeOnTheUiThread, 2);
    EXPECT_EQ(madeOffTheUiThread, 0);
    // With no entries the future is already finished when it is returned, so a caller never waits
    // for an event that will not come.
    EXPECT_TRUE(cache->fetchInBackground({}).isFinished());
}

// A cache that goes while its fetches wait ends them: nothing hangs or writes after it.
TEST_F(ImageFileCacheTest, ACacheThatGoesEndsItsBackgroundFetches) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    LoopbackHttpServer::Response slow = png();
    slow.hold = hold;
    http.on(QStringLiteral("GET"), QStringLiteral("/slow.png"), slow);
    auto cache = makeCache(ItemImageCacheManager::config());
    std::vector<ImageFileCache::Entry> entries;
    // Five keys share one held address, so each is a separate entry to fetch and none can finish
    // before the release.
    for (int i = 0; i < 5; ++i) entries.push_back({QStringLiteral("slow_%1").arg(i), url(QStringLiteral("/slow.png"))});
    QFuture<void> done = cache->fetchInBackground(std::move(entries));
    // Waits until a request has really reached the server. Otherwise the cache could go before any
    // fetch had begun, and the test would prove nothing.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() >= 1; }));
    // Copied now because the cache that knows the path is gone after the next line.
    const QString directory = cache->directory();
    cache.reset();
    // Checked without another turn of the event loop: the future must be finished by the time the
    // destructor returns, while the server still holds its answers.
    EXPECT_TRUE(done.isFinished());
    // The cache stopped its fetches and waited for its file lane as it went; once the server has sent or
    // dropped every answer they waited for, nothing is left that could write one.
    hold->release();
    ASSERT_TRUE(test_support::waitUntil([&] {
        return hold->holding() == 0 && http.traffic().requests + hold->dropped() >= http.requestCount();
    }));
    ASSERT_TRUE(test_support::settleWork());
    EXPECT_TRUE(QDir(directory).entryList(QDir::Files | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
