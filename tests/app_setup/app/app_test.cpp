/*
 * Checks that logos and item pictures find their image caches through the root widget above them.
 * The fixture serves two small pictures on loopback and builds a composition whose caches write to
 * a temporary folder; the widgets are then made under the root, moved there later, or left outside
 * it. The server's request count shows whether anything was fetched.
 */
#include "app_setup/app/app.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include "app_setup/app/root_services.h"
#include "core/cache/image_cache/image_file_cache.h"
#include "core/cache/image_cache/item_image_cache_manager.h"
#include "core/cache/image_cache/tenant_logo_cache_manager.h"
#include "core/helpers/clock.h"
#include "core/helpers/service_locator.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "ui_kit/widgets/display/image_thumb.h"
#include "ui_kit/widgets/display/tenant_logo.h"

namespace {

// Encodes a small picture in memory, so the tests need no image files. The buffer writes into
// bytes, and has to be open for writing before the image is saved to it.
QByteArray png(QColor colour) {
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The root's image caches, over a temporary folder, and pictures served on loopback.
class AppRootTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.on(QStringLiteral("GET"), QStringLiteral("/logo.png"), {200, png(Qt::red), "image/png", {}, {}});
        server.on(QStringLiteral("GET"), QStringLiteral("/item.png"), {200, png(Qt::blue), "image/png", {}, {}});
    }

    // Takes the configuration by value and changes just its folder, so the cache keeps its other
    // real settings while its files go with the temporary folder.
    std::shared_ptr<ImageFileCache> cacheOf(ImageCacheConfig config) {
        config.rootDirectory = folder.path();
        return std::make_shared<ImageFileCache>(std::move(config), clock);
    }

    // Fills in the two caches and the root services and leaves the rest of the result at its
    // defaults.
    CompositionResult composition() {
        CompositionResult result;
        result.dependencies.tenantLogoCache = std::make_shared<TenantLogoCacheManager>(cacheOf(TenantLogoCacheManager::config()));
        result.dependencies.itemImageCache = std::make_shared<ItemImageCacheManager>(cacheOf(ItemImageCacheManager::config()));
        // Called later by whoever needs the services, so the registry is read then and not while
        // the composition is built.
        result.dependencies.rootServices = [] { return RootServices::fromRegistry(sl); };
        return result;
    }

    QTemporaryDir folder;
    ManualClock clock;
    LoopbackHttpServer server;
};

TEST_F(AppRootTest, PicturesBelowTheRootLoadThroughItsCaches) {
    App root(composition());
    auto* logo = new TenantLogo(server.baseUrl() + QStringLiteral("/logo.png"), 48, 8, nullptr, &root);
    auto* thumb = new ImageThumb(server.baseUrl() + QStringLiteral("/item.png"), 7, 40, 40, {}, &root);
    // Both pictures arrive over HTTP, so the wait ends once the two widgets have each replaced
    // their placeholder.
    ASSERT_TRUE(test_support::waitUntil([&] { return logo->showing() == TenantLogo::Showing::logo && thumb->hasPicture(); }));

    const auto& dependencies = root.composition().dependencies;
    // The two caches use different keys: the logo is stored under its address, the item picture
    // under a key made from its id, here 7.
    EXPECT_TRUE(dependencies.tenantLogoCache->cache().cachedFile(server.baseUrl() + QStringLiteral("/logo.png")));
    EXPECT_TRUE(dependencies.itemImageCache->cache().cachedFile(ItemImageCacheManager::cacheKey(7)));
}

TEST_F(AppRootTest, APictureMadeBeforeItsPlaceLoadsOnceShownThere) {
    App root(composition());
    auto* logo = new TenantLogo(server.baseUrl() + QStringLiteral("/logo.png"), 48, 8);
    // Without a parent and not yet shown, the logo keeps its placeholder and sends no request, so
    // being built too early does not settle what it shows.
    EXPECT_EQ(logo->showing(), TenantLogo::Showing::productLogo);
    EXPECT_EQ(server.requestCount(), 0);
    // Joining the root gives the logo a way to the cache, and showing the root shows the logo with
    // it.
    logo->setParent(&root);
    root.show();
    ASSERT_TRUE(test_support::waitUntil([&] { return logo->showing() == TenantLogo::Showing::logo; }));
    // Being placed and being shown are two events, yet they lead to a single fetch.
    EXPECT_EQ(server.requestCount(), 1);
}

TEST_F(AppRootTest, OutsideAnyRootALogoShowsItsFallbackAndNothingIsFetched) {
    TenantLogo logo(server.baseUrl() + QStringLiteral("/logo.png"), 48, 8);
    logo.show();
    // Once shown with no root above it, the logo settles on the fallback, unlike the unshown logo
    // of the test before, which still had the product logo.
    EXPECT_EQ(logo.showing(), TenantLogo::Showing::fallback);
    EXPECT_TRUE(logo.clipsFallback());
    ImageThumb thumb(server.baseUrl() + QStringLiteral("/item.png"), 7, 40, 40);
    thumb.show();
    EXPECT_FALSE(thumb.hasPicture());
    EXPECT_EQ(server.requestCount(), 0);
}

}  // namespace
