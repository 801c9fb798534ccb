/*
 * Runs file previews against a loopback server and checks what they show while loading, once
 * loaded and after a failure. A preview downloads its file through the downloader in the screen
 * services and keeps a local copy that lives as long as the widget. The tests hold an answer back
 * on the server to fix the order in which downloads end, then wait on the network's counters
 * before they look at the result.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>

#include "features/task_management/view/task_screens_world.h"
#include "features/task_management/view/widget/details_widgets/file_view.h"
#include "support/answer_hold.h"
#include "support/log_capture.h"
#include "ui_kit/widgets/display/kit_text.h"

using namespace tasks_test;

namespace {

// A writer starts on its first page, so newPage is called only between pages: 3 pages take two
// calls.
QByteArray pdfOf(int pages) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        if (i) writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Page %1").arg(i + 1));
    }
    // Ending the painter completes the PDF. Bytes returned before that would not be a whole
    // document.
    painter.end();
    return bytes;
}

// With a hold the server keeps the answer back until release; without one it answers at once.
LoopbackHttpServer::Response pdfAnswer(const QByteArray& pdf, std::shared_ptr<test_support::AnswerHold> hold = {}) {
    LoopbackHttpServer::Response r;
    r.body = pdf;
    r.contentType = "application/pdf";
    r.hold = std::move(hold);
    return r;
}

// A name without a dot comes back whole from extensionOf, yet a bare "pdf" is not taken for a PDF.
TEST(FileViewTest, KindsByTheLastExtension) {
    EXPECT_TRUE(FileView::isPdf("report.pdf"));
    EXPECT_TRUE(FileView::isPdf("REPORT.PDF"));
    EXPECT_TRUE(FileView::isPdf("a.b.pdf"));
    EXPECT_FALSE(FileView::isPdf("a.pdf.png"));
    EXPECT_FALSE(FileView::isPdf("pdf"));
    EXPECT_EQ(FileView::extensionOf("a.b.c"), QStringLiteral("c"));
    EXPECT_EQ(FileView::extensionOf("noext"), QStringLiteral("noext"));
}

class ShowFileTest : public ::testing::Test {
protected:
    TaskScreensWorld w;
    QString url(const QString& path) const { return w.tasks.world.server.baseUrl() + path; }
};

TEST_F(ShowFileTest, TwoPreviewsInARowEachShowTheirOwnFileWhichGoesWithThem) {
    auto hold = std::make_shared<test_support::AnswerHold>();
    w.tasks.world.server.on("GET", "/files/slow.pdf", pdfAnswer(pdfOf(1), hold));
    w.tasks.world.server.on("GET", "/files/three.pdf", pdfAnswer(pdfOf(3)));
    auto* first = w.place(new ShowFile(w.services, url("/files/slow.pdf?signature=secret"), "slow.pdf"), 600);
    // The request must have reached the server before the widget is deleted, or no download would
    // be under way to outlive it.
    ASSERT_TRUE(test_support::waitUntil([&] { return hold->holding() == 1; }));
    // The page count is 0 until the document loads. The isolate characters around the counter keep
    // its left-to-right order inside right-to-left text.
    EXPECT_EQ(first->counterText(), QStringLiteral("\u2066 1 / 0 \u2069"));
    EXPECT_FALSE(first->isLoaded());
    delete first;  // closed before its download ends
    auto* second = w.place(new ShowFile(w.services, url("/files/three.pdf?signature=secret"), "three.PDF"), 600);
    ASSERT_TRUE(test_support::waitUntil([&] { return second->isLoaded(); }));
    // The first download ends after that and changes nothing.
    hold->release();
    // Two finished downloads include the released one, although its widget is gone. Checking
    // earlier would not show that a late ending leaves the second preview alone.
    ASSERT_TRUE(test_support::waitUntil([&] { return w.files->traffic().finished == 2; }));
    w.settle();
    ASSERT_TRUE(test_support::waitUntil([&] { return second->document()->pageCount() == 3; }));
    EXPECT_TRUE(second->counterText().contains(QStringLiteral("1 / 3")));
    // Read now, because the path can't be asked for once the widget is deleted.
    const QString path = second->localPath();
    EXPECT_TRUE(QFile::exists(path));
    delete second;
    EXPECT_FALSE(QFile::exists(path));
    const auto requests = w.tasks.requestsTo("/files/three.pdf");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests[0].headers.contains("authorization"));  // a bare client: no token goes to the file's host
}

TEST_F(ShowFileTest, FailuresShowTheirTextNotASpinner) {
    w.tasks.world.server.on("GET", "/files/missing.pdf", answer(404, "{}"));
    LogCapture logs;
    auto* missing = w.place(new ShowFile(w.services, url("/files/missing.pdf?signature=secret"), "missing.pdf"), 600);
    ASSERT_TRUE(test_support::waitUntil([&] { return missing->hasFailed(); }));
    const QString logged = logs.allMessages().join(QLatin1Char('\n'));
    EXPECT_TRUE(logged.contains("/files/missing.pdf"));
    EXPECT_FALSE(logged.contains("secret"));  // a signed address's query is never logged
    EXPECT_EQ(missing->failureText()->text(), QStringLiteral("The file could not be loaded."));
    // A file address fails like a missing download. The kind still comes from the given name,
    // "passwd.png", since the address itself has no extension.
    auto* local = w.place(new ShowFile(w.services, "file:///etc/passwd", "passwd.png"), 600);
    ASSERT_TRUE(test_support::waitUntil([&] { return local->hasFailed(); }));
    EXPECT_TRUE(local->isImage());
}

}  // namespace
