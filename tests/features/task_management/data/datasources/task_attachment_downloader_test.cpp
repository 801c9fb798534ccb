/*
 * Downloads a file from a loopback server through a mapped transport, then asks for a path with no
 * answer and expects a failure with a readable message.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "core/helpers/clock.h"
#include "features/task_management/data/datasources/task_attachment_downloader.h"
#include "support/await.h"
#include "support/loopback_http_server.h"
#include "support/test_transport.h"

namespace {

// The file's host is reached through the transport the downloader is given (the program's, which
// maps the development hosts), and a refusal ends as the load failure.
TEST(TaskAttachmentDownloaderTest, DownloadsThroughTheTransportItIsGiven) {
    LoopbackHttpServer files;
    files.on(QStringLiteral("GET"), QStringLiteral("/tasks/7/brief.pdf"),
             LoopbackHttpServer::Response{200, QByteArray("%PDF-1.4 brief"), "application/pdf", {}, {}});
    // The host is mapped before the move below, since the local pointer is null once the
    // downloader owns the transport.
    auto transport = std::make_unique<TestTransport>();
    transport->mapHost(QStringLiteral("files.demo.vanto.test"), files);
    TaskAttachmentDownloader downloader(Clock::system(), std::move(transport));

    // The URL carries a query, yet the answer is registered under the bare path.
    const Result<AttachmentFile> file =
        test_support::await(downloader.download(QUrl(QStringLiteral("https://files.demo.vanto.test/tasks/7/brief.pdf?sig=abc"))));
    ASSERT_TRUE(file.has_value()) << file.error().message(false).toStdString();
    // Opened again by name, which proves the bytes are on disk and not just in the returned
    // object; the result stays in scope meanwhile.
    QFile saved(file->file->fileName());
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), QByteArray("%PDF-1.4 brief"));

    // No answer is registered for this path.
    const Result<AttachmentFile> missing =
        test_support::await(downloader.download(QUrl(QStringLiteral("https://files.demo.vanto.test/tasks/7/gone.pdf"))));
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(false), QStringLiteral("The file could not be loaded."));
}

}  // namespace
