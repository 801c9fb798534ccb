/*
 * Fetches icons from a loopback server through a picture cache and checks what NetworkIcon shows
 * while loading, once loaded and after a failure. The fixture provides the cache on the window,
 * and place puts each icon in that window, where it can find the cache. Requests and cache entries
 * are counted to tell a fetch from a cached answer.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QVBoxLayout>

#include "core/cache/image_cache/image_file_cache.h"
#include "core/helpers/clock.h"
#include "core/state/scope.h"
#include "support/await.h"
#include "support/kit_settings_guard.h"
#include "support/loopback_http_server.h"
#include "support/lottie_samples.h"
#include "ui_kit/widgets/icon_helper.h"
#include "ui_kit/widgets/network_icon.h"

using test_support::waitUntil;

namespace {
// Red, so that a blue pixel later can come only from the tint.
constexpr char kRedSquare[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><rect x="0" y="0" width="24" height="24" fill="#ff0000"/></svg>)";

LoopbackHttpServer::Response file(QByteArray body, QByteArray type) {
    LoopbackHttpServer::Response response;
    response.body = std::move(body);
    response.contentType = std::move(type);
    return response;
}

// A window that provides its own picture cache, over a loopback server.
class NetworkIconTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.on(QStringLiteral("GET"), QStringLiteral("/icons/box.svg"), file(kRedSquare, "image/svg+xml"));
        http.on(QStringLiteral("GET"), QStringLiteral("/icons/box.json"), file(test_support::kSquareLottie, "application/json"));
        ImageCacheConfig config;
        config.storeName = QStringLiteral("networkIcons");
        // The store lives in a temporary directory made for each test, so each one starts with an
        // empty cache.
        config.rootDirectory = root.path();
        cache = std::make_unique<ImageFileCache>(config, clock);
        // The scope is given a plain pointer; the fixture goes on owning the cache.
        Scope::provide<ImageFileCache>(&window, cache.get());
        layout = new QVBoxLayout(&window);
        window.resize(300, 300);
    }

    NetworkIcon* place(const QString& path, std::optional<QColor> color = {}) {
        QWidget* widget = IconHelper::getIconWidget(http.baseUrl() + path, 40, color);
        // Null when the helper chose another kind of widget for the path, so the tests check the
        // result before using it.
        auto* icon = dynamic_cast<NetworkIcon*>(widget);
        layout->addWidget(widget);
        window.show();
        return icon;
    }

    // Members are destroyed in reverse order: the window and its icons go first, then the cache
    // they use, then the clock, the directory and the server. Keep the window below the others.
    ReduceMotionGuard motion{true};
    LoopbackHttpServer http;
    QTemporaryDir root;
    ManualClock clock;
    std::unique_ptr<ImageFileCache> cache;
    QWidget window;
    QVBoxLayout* layout = nullptr;
};

TEST_F(NetworkIconTest, AnSvgShowsTheShimmerWhileFetchedThroughTheCacheThenThePicture) {
    NetworkIcon* icon = place(QStringLiteral("/icons/box.svg?v=3"), QColor(0, 0, 255));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->status(), NetworkIcon::Status::loading);
    // Pixel 20, 20 is the middle of the 40 pixel icon. Red and green close together mean a grey
    // veil, and high blue means the box colour shows through.
    const QColor loading = icon->grab().toImage().pixelColor(20, 20);
    EXPECT_NEAR(loading.red(), loading.green(), 8) << "a grey shimmer over the box while it loads";
    EXPECT_GT(loading.blue(), 200) << "the box takes the colour";

    // Waits for the end of loading and not for success, so a failed fetch is reported by the next
    // check instead of running into the time limit.
    ASSERT_TRUE(waitUntil([&] { return icon->status() != NetworkIcon::Status::loading; }));
    EXPECT_EQ(icon->status(), NetworkIcon::Status::shown);
    const QColor shown = icon->grab().toImage().pixelColor(20, 20);
    EXPECT_EQ(shown, QColor(0, 0, 255)) << "the picture, tinted with the colour";
    EXPECT_EQ(http.requestCount(), 1);
    // The query is not part of the recorded path, so the route without it answers.
    EXPECT_EQ(http.lastRequest().path, QStringLiteral("/icons/box.svg"));
    EXPECT_EQ(cache->entryCount(), 1) << "kept by the cache for the next time";

    // The same address again, this time without a colour: the count of requests must stay at 1.
    NetworkIcon* again = place(QStringLiteral("/icons/box.svg?v=3"));
    ASSERT_TRUE(waitUntil([&] { return again->status() != NetworkIcon::Status::loading; }));
    EXPECT_EQ(again->status(), NetworkIcon::Status::shown);
    EXPECT_EQ(http.requestCount(), 1) << "the second one comes from the cache";
}

TEST_F(NetworkIconTest, AnAnimationPlaysOnceFetchedAndAFailedFetchShowsTheMissingImage) {
    NetworkIcon* animation = place(QStringLiteral("/icons/box.json"));
    // No route is set for this path, so the fetch fails. Both icons are placed before waiting, so
    // they load side by side.
    NetworkIcon* missing = place(QStringLiteral("/icons/none.svg"));
    ASSERT_TRUE(animation && missing);
    ASSERT_TRUE(waitUntil([&] {
        return animation->status() != NetworkIcon::Status::loading && missing->status() != NetworkIcon::Status::loading;
    }));
    EXPECT_EQ(animation->status(), NetworkIcon::Status::shown);
    ASSERT_NE(animation->animation(), nullptr);
    EXPECT_TRUE(animation->animation()->isLoaded());
    EXPECT_EQ(missing->status(), NetworkIcon::Status::failed);
}
}  // namespace
