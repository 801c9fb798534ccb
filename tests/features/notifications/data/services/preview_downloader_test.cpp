#include "features/notifications/data/services/preview_downloader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <thread>

#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/loopback_http_server.h"

namespace {

using namespace std::chrono_literals;
using Outcome = std::expected<QString, QString>;

// A body sent as the test lets it: `allowed` bytes in all, then silence until the test ends.
struct Paced {
    std::atomic<int> allowed{0};
    std::atomic<int> sent{0};
    std::atomic<bool> over{false};
};

LoopbackHttpServer::Response paced(std::shared_ptr<Paced> pace) {
    LoopbackHttpServer::Response response;
    response.contentType = "text/plain";
    response.stream = [pace](const LoopbackHttpServer::Writer& write) {
        while (!pace->over) {
            if (pace->sent < pace->allowed) {
                if (!write("x")) return;
                ++pace->sent;
            } else {
                std::this_thread::sleep_for(1ms);
            }
        }
    };
    return response;
}

class PreviewDownloaderTest : public ::testing::Test {
protected:
    ~PreviewDownloaderTest() override { pace->over = true; }

    QCoro::Task<Outcome> download(const char* path) { return previews.download(QUrl(server.baseUrl() + path)); }
    Outcome settle(QCoro::Task<Outcome>& task) {
        EXPECT_TRUE(test_support::waitUntil([&] { return task.isReady(); }, 2s));
        return test_support::await(std::move(task));
    }

    LoopbackHttpServer server;
    ManualClock clock;
    PreviewDownloader previews{clock};
    std::shared_ptr<Paced> pace = std::make_shared<Paced>();
};

TEST_F(PreviewDownloaderTest, AFileIsWrittenUnderItsPlainName) {
    LoopbackHttpServer::Response notes;
    notes.contentType = "text/plain";
    notes.body = "milk, eggs";
    server.on("GET", "/files/notes.txt", notes);
    const Outcome written = test_support::await(download("/files/notes.txt"));
    ASSERT_TRUE(written.has_value()) << written.error().toStdString();
    EXPECT_TRUE(written->endsWith(QStringLiteral("/notes.txt")));
    QFile file(*written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("milk, eggs"));

    LoopbackHttpServer::Response gone;
    gone.status = 404;
    server.on("GET", "/files/gone.txt", gone);
    EXPECT_EQ(test_support::await(download("/files/gone.txt")),
              std::unexpected(QStringLiteral("Failed to fetch file. HTTP status: 404")));
}

// An answer that stops sending ends once it has been silent for the transfer time-out.
TEST_F(PreviewDownloaderTest, AStalledAnswerEndsAtTheTransferTimeOut) {
    pace->allowed = 3;
    server.on("GET", "/files/stalled.txt", paced(pace));
    auto task = download("/files/stalled.txt");
    ASSERT_TRUE(test_support::waitUntil([&] { return pace->sent == 3; }));
    test_support::spin(20ms);
    clock.advance(29'999ms);
    test_support::spin(10ms);
    EXPECT_FALSE(task.isReady());
    clock.advance(1ms);
    const Outcome ended = settle(task);
    ASSERT_FALSE(ended.has_value());
    EXPECT_EQ(ended.error(), QStringLiteral("the download did not finish in time"));
}

// An answer that keeps trickling in is never silent, and ends at the whole deadline.
TEST_F(PreviewDownloaderTest, ATrickledAnswerEndsAtTheWholeDeadline) {
    server.on("GET", "/files/trickle.txt", paced(pace));
    auto task = download("/files/trickle.txt");
    for (int step = 0; step < 11; ++step) {
        const int next = ++pace->allowed;
        ASSERT_TRUE(test_support::waitUntil([&] { return pace->sent == next; }));
        test_support::spin(20ms);
        clock.advance(10s);
        ASSERT_FALSE(task.isReady()) << "ended after " << (step + 1) * 10 << " s";
    }
    ++pace->allowed;
    test_support::spin(20ms);
    clock.advance(9'999ms);
    test_support::spin(10ms);
    EXPECT_FALSE(task.isReady());
    clock.advance(1ms);  // 120 s since the request
    const Outcome ended = settle(task);
    ASSERT_FALSE(ended.has_value());
    EXPECT_EQ(ended.error(), QStringLiteral("the download did not finish in time"));
}

// An endless answer is cut at the cap: far less than the whole is ever sent.
TEST_F(PreviewDownloaderTest, AnAnswerOverTheCapStopsAtTheCap) {
    auto blocks = std::make_shared<std::atomic<int>>(0);
    auto done = std::make_shared<std::atomic<bool>>(false);
    LoopbackHttpServer::Response endless;
    endless.contentType = "text/plain";
    endless.stream = [blocks, done](const LoopbackHttpServer::Writer& write) {
        const QByteArray block(1 << 20, 'z');
        for (int i = 0; i < 1024 && write(block); ++i) ++*blocks;
        *done = true;
    };
    server.on("GET", "/files/endless.txt", endless);
    const Outcome ended = test_support::await(download("/files/endless.txt"));
    ASSERT_FALSE(ended.has_value());
    EXPECT_EQ(ended.error(), QStringLiteral("the file is larger than 64 MiB"));
    ASSERT_TRUE(test_support::waitUntil([&] { return done->load(); }));
    EXPECT_LT(blocks->load(), 64 + 32) << "MiB sent before the link closed";
}

}  // namespace
