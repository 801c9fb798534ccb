#include "features/notifications/data/services/preview_downloader.h"

#include <gtest/gtest.h>

#include <QFile>
#include <atomic>
#include <condition_variable>
#include <mutex>

#include "core/helpers/clock.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/posted_events.h"
#include "support/test_transport.h"

namespace {

using namespace std::chrono_literals;
using Outcome = std::expected<QString, QString>;

// A body sent as the test lets it: one byte for each allow(), then silence until the test ends.
class Paced {
public:
    // Lets one more byte go; returns how many are allowed in all.
    int allow() {
        std::lock_guard lock(mutex_);
        ++allowed_;
        changed_.notify_all();
        return allowed_;
    }
    void end() {
        std::lock_guard lock(mutex_);
        over_ = true;
        changed_.notify_all();
    }
    int sent() const { return sent_; }

    // The server's side: sends each allowed byte, until the end or the client is gone.
    void serve(const LoopbackHttpServer::Writer& write) {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return over_ || sent_ < allowed_; });
            if (over_) return;
            lock.unlock();
            const bool written = write("x");
            lock.lock();
            if (!written) return;
            ++sent_;
        }
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int allowed_ = 0;
    std::atomic<int> sent_{0};
    bool over_ = false;
};

LoopbackHttpServer::Response paced(std::shared_ptr<Paced> pace) {
    LoopbackHttpServer::Response response;
    response.contentType = "text/plain";
    response.stream = [pace](const LoopbackHttpServer::Writer& write) { pace->serve(write); };
    return response;
}

class PreviewDownloaderTest : public ::testing::Test {
protected:
    ~PreviewDownloaderTest() override { pace->end(); }

    QCoro::Task<Outcome> download(const char* path) { return previews.download(QUrl(server.baseUrl() + path)); }
    Outcome settle(QCoro::Task<Outcome>& task) {
        EXPECT_TRUE(test_support::waitUntil([&] { return task.isReady(); }, 2s));
        return test_support::await(std::move(task));
    }
    // Until the downloader has read `bytes` of the answer's body, at the clock's present time.
    bool readUpTo(qint64 bytes) {
        return test_support::waitUntil([&] { return transport->traffic().received >= bytes; });
    }

    LoopbackHttpServer server;
    ManualClock clock;
    // Unmapped: requests go straight to the loopback server, watched on the way.
    TestTransport* transport = new TestTransport;
    PreviewDownloader previews{clock, std::unique_ptr<QNetworkAccessManager>(transport)};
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
    for (int i = 0; i < 3; ++i) pace->allow();
    server.on("GET", "/files/stalled.txt", paced(pace));
    auto task = download("/files/stalled.txt");
    ASSERT_TRUE(readUpTo(3));
    clock.advance(29'999ms);
    ASSERT_TRUE(test_support::drainPostedEvents());
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(pace->sent(), 3);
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
        ASSERT_TRUE(readUpTo(pace->allow()));
        clock.advance(10s);
        ASSERT_TRUE(test_support::drainPostedEvents());
        ASSERT_FALSE(task.isReady()) << "ended after " << (step + 1) * 10 << " s";
    }
    ASSERT_TRUE(readUpTo(pace->allow()));
    clock.advance(9'999ms);
    ASSERT_TRUE(test_support::drainPostedEvents());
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
